/*
 * Tests for the dictionary: it builds a Dictionary from "$headword[phonetic]meaning" text and
 * looks words up with LookUpWord in linear and indexed modes. The checks cover direct hits,
 * ending-stripping fallbacks, candidate order, duplicate and malformed entries, irregular forms
 * and phonetic conversion. Many tests check the index only by requiring findIndexed to match
 * findLinear over generated key sets. The background-index tests call startIndexing, query, then
 * buildIndex, and expect the same answers at every stage.
 */
#include "Dictionary.h"

#include "PhoneticSymbols.h"
#include "TextFileStore.h"

#include "QtPrinters.h"
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Builds one record with no closing "$", so a text made of entries must end with one more "$", as
// sampleText does.
QString entry(const QString& head, const QString& pron, const QString& meaning) {
    return "$" + head + "[" + pron + "]" + meaning;
}

// A small dictionary with the words the fallbacks need, a phrase, a
// capitalised headword and a headword listed twice.
QString sampleText() {
    QString t;
    // The meaning keeps its trailing "\r\n"; the first test expects it back unchanged.
    t += entry("hello", QStringLiteral("hə'ləʊ"), QStringLiteral("int. 喂；你好\r\n"));
    t += entry("study", "'stʌdi", QStringLiteral("v. 学习"));
    t += entry("run", "rʌn", QStringLiteral("v. 跑"));
    t += entry("happy", "'hæpi", QStringLiteral("adj. 快乐的"));
    t += entry("late", "leit", QStringLiteral("adj. 晚的"));
    t += entry("stop", "stɔp", QStringLiteral("v. 停止"));
    // An empty pronunciation between the brackets is allowed; this entry is the phrase that
    // lookups match case-insensitively.
    t += entry("look at", "", QStringLiteral("看"));
    t += entry("Tom", "tɔm", QStringLiteral("汤姆"));
    t += entry("book", "buk", QStringLiteral("n. 书（第一条）"));
    // Same headword as the entry before it, differing only in case; FirstEntryInTextOrderWins
    // expects the earlier entry to answer.
    t += entry("BOOK", "buk", QStringLiteral("n. 书（第二条）"));
    t += entry("box", "bɔks", QStringLiteral("n. 盒子"));
    t += entry("city", "'siti", QStringLiteral("n. 城市"));
    t += entry("teach", "ti:tʃ", QStringLiteral("v. 教"));
    t += entry("make", "meik", QStringLiteral("v. 做"));
    t += entry("like", "laik", QStringLiteral("v. 喜欢"));
    t += entry("big", "big", QStringLiteral("adj. 大的"));
    t += "$";
    return t;
}

} // namespace

TEST(Dictionary, FindsEntryAndShowsItsOwnHeadword) {
    Dictionary d(sampleText());
    const WordLookup r = LookUpWord(d, "Hello");
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.headword, "hello");
    EXPECT_EQ(r.phonetic, QStringLiteral("hə'ləʊ"));
    EXPECT_EQ(r.meaning, QStringLiteral("int. 喂；你好\r\n"));
    // A direct hit gives a 90-twip link gap, while the fallback rows below expect 110, so the gap
    // shows how the entry was reached.
    EXPECT_EQ(r.linkGapTwips, 90);
    const WordLookup phrase = LookUpWord(d, "Look At");
    // The headword shown is the entry's own spelling, not the capitalised text that was clicked.
    EXPECT_EQ(phrase.headword, "look at");
}

TEST(Dictionary, StemFallbacks) {
    Dictionary d(sampleText());
    // gap is 110 when a candidate found the entry and 90 when nothing was found; a missed word
    // keeps its own text as headword.
    struct Row {
        const char* word;
        const char* headword;
        bool found;
        int gap;
    } rows[] = {
        {"studies", "study", true, 110}, // studie, studi missed; (w-3)+y
        {"running", "run", true, 110},   // runn, runne missed; w-4
        {"happier", "happy", true, 110},
        {"latest", "late", true, 110},  // w-2
        {"stopped", "stop", true, 110}, // w-3
        {"making", "make", true, 110},
        {"books", "book", true, 110},
        {"boxes", "box", true, 110},
        {"cities", "city", true, 110},
        {"teacher", "teach", true, 110},
        {"bigger", "big", true, 110},
        {"liked", "like", true, 110},
        {"RUNNING", "RUNNING", false, 90}, // endings compare case-sensitively
        {"made", "made", false, 90},
        {"s", "s", false, 90}, // candidates longer than the word end normally
        {"er", "er", false, 90},
        {"ed", "ed", false, 90},
        {"ing", "ing", false, 90},
        {"est", "est", false, 90},
        {"as", "as", false, 90},
        {"", "", false, 90},
        {"xyz", "xyz", false, 90},
    };
    for (const Row& r : rows) {
        // Each row must give the same answer through the linear scan and the index.
        for (SearchMode mode : {SearchMode::Linear, SearchMode::Indexed}) {
            const WordLookup w = LookUpWord(d, r.word, mode);
            EXPECT_EQ(w.found, r.found) << r.word;
            EXPECT_EQ(w.headword, r.headword) << r.word;
            EXPECT_EQ(w.linkGapTwips, r.gap) << r.word;
            // A miss is not an empty result: the meaning is the fixed not-found text and the
            // phonetic is blank.
            if (!r.found) {
                EXPECT_EQ(w.meaning, kNotFoundMeaning) << r.word;
                EXPECT_TRUE(w.phonetic.isEmpty()) << r.word;
            }
        }
    }
}

TEST(Dictionary, CandidateOrder) {
    // "running" ends in "ing": three letters off gives "runn", then "runne", then four off gives
    // "run"; StemFallbacks reaches "run" only at the third try.
    EXPECT_EQ(stemCandidates("running"), QStringList({"runn", "runne", "run"}));
    EXPECT_EQ(stemCandidates("happier"), QStringList({"happi", "happie", "happy", "happ"}));
    EXPECT_EQ(stemCandidates("latest"), QStringList({"lat", "late", "lay"}));
    // For "cities" the "y" form "city" comes last, after "citie" and "citi".
    EXPECT_EQ(stemCandidates("cities"), QStringList({"citie", "citi", "city"}));
    EXPECT_EQ(stemCandidates("stopped"), QStringList({"stopp", "stoppe", "stopy", "stop"}));
    // "is" still yields "i", but "s" and "er" below yield nothing, because removing the ending
    // would leave no letters.
    EXPECT_EQ(stemCandidates("is"), QStringList({"i"}));
    EXPECT_EQ(stemCandidates("s"), QStringList());
    EXPECT_EQ(stemCandidates("er"), QStringList());
    // Uppercase endings are not recognised, so "RUNNING" has no candidates.
    EXPECT_EQ(stemCandidates("RUNNING"), QStringList());
    // "made" ends in none of the handled endings, so irregular words need the forms entry instead.
    EXPECT_EQ(stemCandidates("made"), QStringList());
}

TEST(Dictionary, FirstEntryInTextOrderWins) {
    Dictionary d(sampleText());
    EXPECT_EQ(LookUpWord(d, "BOOK", SearchMode::Indexed).meaning,
              QStringLiteral("n. 书（第一条）"));
    EXPECT_EQ(LookUpWord(d, "BOOK", SearchMode::Linear).meaning, QStringLiteral("n. 书（第一条）"));
}

// A default-constructed Dictionary holds no text; lookups give the not-found meaning and never
// fail.
TEST(Dictionary, EmptyOrMissingDictionaryFindsNothing) {
    Dictionary d;
    EXPECT_FALSE(LookUpWord(d, "hello").found);
    EXPECT_EQ(LookUpWord(d, "hello").meaning, kNotFoundMeaning);
}

// "one" has no "]", so its phonetic runs to the next "$" and its meaning is empty; "two]no
// bracket" has no "[", so "two" is not a headword.
TEST(Dictionary, MalformedEntriesEndNormally) {
    // Entry without "]", entry without "[", no trailing "$".
    Dictionary d("$one[wʌn$two]no bracket$three[θri:]three");
    const WordLookup one = LookUpWord(d, "one");
    EXPECT_EQ(one.phonetic, QStringLiteral("wʌn"));
    EXPECT_TRUE(one.meaning.isEmpty());
    EXPECT_FALSE(LookUpWord(d, "two").found);
    EXPECT_EQ(LookUpWord(d, "three").meaning, "three");
    for (const char* key : {"one", "two", "three", "no bracket", "two]no bracket"})
        EXPECT_EQ(d.findIndexed(QString(key)), d.findLinear(QString(key))) << key;
}

// Keys and texts made to probe the agreement of the index with the linear
// search, including keys that straddle entries.
TEST(Dictionary, IndexAgreesWithLinearSearch) {
    QString text = sampleText();
    text += QStringLiteral("$Straße[s]街$ÄRGER[a]生气$a b[x]$[empty]$x$y[z]$$double[d]d$");
    Dictionary d(text);
    QStringList keys;
    // Each "$"-separated part gives its headword and its upper and lower case, plus the candidates
    // of that headword with "s", "ing" and "ed" added, so the fallback keys are also checked
    // against both searches.
    for (const QString& part : text.split('$')) {
        const QString head = part.section('[', 0, 0);
        keys << head << head.toUpper() << head.toLower();
        for (const QString& c : stemCandidates(head + "s"))
            keys << c;
        for (const QString& c : stemCandidates(head + "ing"))
            keys << c;
        for (const QString& c : stemCandidates(head + "ed"))
            keys << c;
    }
    // Extra keys cross entry boundaries ("x$y", "hello[h"), probe case folding of "ß" and "Ä", and
    // split a phrase into its words.
    keys << ""
         << "straSSe" << QStringLiteral("STRASSE") << QStringLiteral("ärger") << "x$y"
         << "hello[h"
         << "y"
         << "double"
         << "missing"
         << "look"
         << "at";
    for (const QString& k : keys)
        EXPECT_EQ(d.findIndexed(k), d.findLinear(k)) << k.toStdString();
}

// The demo course's dictionary, when the build has put one into the program
// folder: every headword of the course and its fallback candidates agree,
// and so does a sample of the entries `coursekit dict build` added after them.
TEST(Dictionary, IndexAgreesOnDemoDictionary) {
    // Falls back to the sample text when the file is missing or holds no "$", so the test always
    // has entries to check.
    QString text =
        TextFileStore::Load(QStringLiteral(SPOKEN_APP_DIR) + "/Lib.dll").value_or(QString());
    if (!text.contains('$')) text = sampleText();
    // Entries from "$-sources-[" on are the generated part; the course part ahead of it is closed
    // with "$" so its last entry is complete.
    const qsizetype generated = text.indexOf(QStringLiteral("$-sources-["));
    const QString course = generated >= 0 ? text.left(generated) + "$" : text;
    int checked = 0;
    {
        Dictionary d(course);
        // Indexing is started before the queries, so findIndexed may answer while the index is
        // still being built.
        d.startIndexing();
        for (const QString& part : course.split('$')) {
            const QString head = part.section('[', 0, 0);
            QStringList keys{head, head.toUpper()};
            for (const char* ending : {"s", "es", "ing", "er", "est", "ed"})
                keys << stemCandidates(head + ending);
            for (const QString& k : keys) {
                ASSERT_EQ(d.findIndexed(k), d.findLinear(k)) << k.toStdString();
                ++checked;
            }
        }
    }
    if (generated >= 0) {
        Dictionary d(text);
        const QStringList parts = text.mid(generated).split('$');
        // Only every 1999th generated part is checked; head + "zz" adds a key expected to miss.
        for (qsizetype i = 0; i < parts.size(); i += 1999) {
            const QString head = parts[i].section('[', 0, 0);
            for (const QString& k : {head, head.toUpper(), head + "zz"}) {
                ASSERT_EQ(d.findIndexed(k), d.findLinear(k)) << k.toStdString();
                ++checked;
            }
        }
    }
    // Guards against a run where no key at all was compared.
    EXPECT_GT(checked, 0);
}

TEST(Dictionary, BackgroundIndexAnswersLikeLinearWhileBuilding) {
    QString text;
    // 20000 entries make the build take long enough that the first find can run before the index
    // is finished.
    for (int i = 0; i < 20000; ++i)
        text += "$w" + QString::number(i) + "[p]m";
    text += "$";
    Dictionary d(text);
    d.startIndexing();
    // Whether or not the build has finished, the answers are the same.
    EXPECT_EQ(d.find(u"W19999"), d.findLinear(u"W19999"));
    d.buildIndex();
    EXPECT_TRUE(d.indexReady());
    // The index counts exactly one item per entry of the text.
    EXPECT_EQ(d.indexedEntries(), 20000u);
    EXPECT_EQ(d.find(u"w5"), d.findLinear(u"w5"));
}

namespace {

// The shape a generated dictionary has: entries, then the irregular forms.
QString withForms() {
    QString t = sampleText();
    // Drops the closing "$" so more entries can follow before the forms entry closes the text.
    t.chop(1);
    t += entry("go", "ɡoʊ", QStringLiteral("v. 去"));
    t += entry("child", "tʃaɪld", QStringLiteral("n. 孩子"));
    t += entry("good", "ɡʊd", QStringLiteral("adj. 好的"));
    t += entry("bet", "bɛt", QStringLiteral("v. 打赌"));
    // Each line of the forms entry reads "form base [base...]"; "mouse" deliberately has no entry
    // of its own.
    t += entry(kWordFormsHeadword, "",
               QStringLiteral("went go\r\nchildren child\r\nbetter good well\r\n"
                              "ran run\r\nmice mouse\r\n"));
    return t + "$";
}

} // namespace

TEST(Dictionary, IrregularFormsAfterTheEndingCandidates) {
    const Dictionary d(withForms());
    for (SearchMode mode : {SearchMode::Linear, SearchMode::Indexed}) {
        WordLookup w = LookUpWord(d, "went", mode);
        EXPECT_TRUE(w.found);
        EXPECT_TRUE(w.viaIrregularForm);
        EXPECT_EQ(w.headword, "go");
        EXPECT_EQ(w.meaning, QStringLiteral("v. 去"));
        // A form resolved through the irregular list gets the fallback gap of 110, like an ending
        // candidate.
        EXPECT_EQ(w.linkGapTwips, 110);
        EXPECT_EQ(LookUpWord(d, "Children", mode).headword, "child");
        EXPECT_EQ(LookUpWord(d, "ran", mode).headword, "run");
        // The first base with an entry is shown; a base without one is passed.
        EXPECT_EQ(LookUpWord(d, "mice", mode).meaning, kNotFoundMeaning);
        // The ending candidates come first and keep their answers: "better"
        // reaches "bet" through "er" before the forms are asked.
        w = LookUpWord(d, "better", mode);
        EXPECT_EQ(w.headword, "bet");
        EXPECT_FALSE(w.viaIrregularForm);
        // A word found as written is never sent to the forms.
        EXPECT_EQ(LookUpWord(d, "study", mode).headword, "study");
    }
}

TEST(Dictionary, IrregularFormsWhileTheIndexIsBuilt) {
    Dictionary d(withForms());
    d.startIndexing();
    // Bases come back in listed order, the form matches regardless of case, and the answer is the
    // same before and after buildIndex.
    EXPECT_EQ(d.irregularBases(u"Better"), QStringList({"good", "well"}));
    d.buildIndex();
    EXPECT_EQ(d.irregularBases(u"Better"), QStringList({"good", "well"}));
    // "go" appears only as a base, never as a form, so it has no bases of its own.
    EXPECT_TRUE(d.irregularBases(u"go").isEmpty());
    // The forms entry is no word: nothing a click produces reaches it.
    EXPECT_EQ(LookUpWord(d, "forms").meaning, kNotFoundMeaning);
}

TEST(Dictionary, StoredPhoneticsAreShownInIpa) {
    const QString stored = PhoneticSymbols::toStored(QStringLiteral("ˈmɔrnɪŋ"));
    // Makes sure the conversion really changes the text; otherwise a passing lookup would not
    // prove that stored phonetics are converted back to IPA.
    ASSERT_NE(stored, QStringLiteral("ˈmɔrnɪŋ"));
    const Dictionary d(entry("morning", stored, QStringLiteral("n. 早晨")) + "$");
    EXPECT_EQ(LookUpWord(d, "Morning").phonetic, QStringLiteral("ˈmɔrnɪŋ"));
}
