/*
 * Reads two CMU-derived pronunciation sources and writes their phones as IPA. readFestivalLexicon
 * keeps syllables with a stress flag, which toIpa turns into IPA with a primary mark ˈ and
 * secondary marks ˌ. readSphinxDictionary keeps a flat phone list without stress, which
 * phonesToIpa converts without marks. primaryStressSyllable finds the stressed syllable of an IPA
 * string as the kind of index toIpa takes as primary. Both readers keep only lower-case ASCII
 * words, and the first pronunciation of a word wins.
 */
#include "CmuPronunciations.h"

#include <QRegularExpression>

namespace Cmu {

namespace {

bool isLowerWord(QStringView w) {
    if (w.isEmpty()) return false;
    for (QChar c : w)
        if (c < u'a' || c > u'z') return false;
    return true;
}

bool isVowelPhone(const QString& p) {
    static const QStringList vowels = {"aa", "ae", "ah", "ao", "aw", "ax", "axr", "ay", "eh",
                                       "er", "ey", "ih", "iy", "ow", "oy", "uh",  "uw"};
    return vowels.contains(p);
}

} // namespace

QHash<QString, Pronunciation> readFestivalLexicon(const QByteArray& text) {
    QHash<QString, Pronunciation> words;
    static const QRegularExpression syllableRx(QStringLiteral(R"(\(\(([a-z ]+)\) ([0-9])\))"));
    for (const QByteArray& raw : text.split('\n')) {
        // An entry starts with ("word"; every other line is skipped.
        if (!raw.startsWith("(\"")) continue;
        const QString line = QString::fromLatin1(raw);
        const qsizetype close = line.indexOf(u'"', 2);
        if (close < 0) continue;
        const QString word = line.mid(2, close - 2);
        if (!isLowerWord(word) || words.contains(word)) continue;
        Pronunciation p;
        // Matching begins at the closing quote, so the word itself is never read as a syllable.
        // Each "((phones) digit)" group is one syllable, stressed unless its digit is 0.
        auto it = syllableRx.globalMatch(line, close);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            Syllable s;
            s.phones = m.captured(1).split(u' ', Qt::SkipEmptyParts);
            s.stressed = m.captured(2) != u"0";
            p.append(s);
        }
        // A word with no syllable group is left out.
        if (!p.isEmpty()) words.insert(word, p);
    }
    return words;
}

QHash<QString, QStringList> readSphinxDictionary(const QByteArray& text) {
    QHash<QString, QStringList> words;
    for (const QByteArray& raw : text.split('\n')) {
        const QList<QByteArray> parts = raw.simplified().split(' ');
        if (parts.size() < 2) continue;
        const QString word = QString::fromLatin1(parts[0]);
        if (!isLowerWord(word) || words.contains(word)) continue; // "read(2)" is skipped
        QStringList phones;
        for (qsizetype i = 1; i < parts.size(); ++i)
            phones << QString::fromLatin1(parts[i]).toLower().remove(QRegularExpression("[0-9]"));
        words.insert(word, phones);
    }
    return words;
}

QString phoneIpa(const QString& p, bool stressed) {
    static const QHash<QString, QString> table = {
        {"aa", "ɑ"},  {"ae", "æ"},  {"ao", "ɔ"},  {"aw", "aʊ"}, {"ax", "ə"}, {"axr", "ər"},
        {"ay", "aɪ"}, {"b", "b"},   {"ch", "tʃ"}, {"d", "d"},   {"dh", "ð"}, {"eh", "ɛ"},
        {"er", "ər"}, {"ey", "eɪ"}, {"f", "f"},   {"g", "ɡ"},   {"hh", "h"}, {"ih", "ɪ"},
        {"iy", "i"},  {"jh", "dʒ"}, {"k", "k"},   {"l", "l"},   {"m", "m"},  {"n", "n"},
        {"ng", "ŋ"},  {"ow", "oʊ"}, {"oy", "ɔɪ"}, {"p", "p"},   {"r", "r"},  {"s", "s"},
        {"sh", "ʃ"},  {"t", "t"},   {"th", "θ"},  {"uh", "ʊ"},  {"uw", "u"}, {"v", "v"},
        {"w", "w"},   {"y", "j"},   {"z", "z"},   {"zh", "ʒ"},
    };
    // "ah" is the one phone whose symbol depends on stress: ʌ when stressed, ə otherwise.
    if (p == u"ah") return stressed ? QStringLiteral("ʌ") : QStringLiteral("ə");
    // An unknown phone gives an empty string, which makes toIpa and phonesToIpa give up on the
    // whole word.
    return table.value(p);
}

QString toIpa(const Pronunciation& syllables, int primary) {
    int stressedCount = 0;
    int lastStressed = -1;
    for (int i = 0; i < syllables.size(); ++i)
        if (syllables[i].stressed) {
            ++stressedCount;
            lastStressed = i;
        }
    // A primary that is out of range or falls on an unstressed syllable is replaced by the last
    // stressed syllable.
    if (primary < 0 || primary >= syllables.size() || !syllables[primary].stressed)
        primary = lastStressed;
    QString out;
    for (int i = 0; i < syllables.size(); ++i) {
        const Syllable& s = syllables[i];
        // Marks go before each stressed syllable of a word of two or more syllables; a
        // one-syllable word gets none.
        if (syllables.size() > 1 && s.stressed) out += i == primary ? u'ˈ' : u'ˌ';
        for (const QString& phone : s.phones) {
            const QString ipa = phoneIpa(phone, s.stressed);
            if (ipa.isEmpty()) return {};
            out += ipa;
        }
    }
    return out;
}

QString phonesToIpa(const QStringList& phones) {
    int vowels = 0;
    for (const QString& p : phones)
        if (isVowelPhone(p)) ++vowels;
    QString out;
    for (const QString& p : phones) {
        // Without stress, "ah" is the full vowel only as a word's one vowel.
        const QString ipa = phoneIpa(p, vowels <= 1);
        if (ipa.isEmpty()) return {};
        out += ipa;
    }
    return out;
}

int primaryStressSyllable(const QString& ipa, int syllableCount) {
    static const QString vowels = QStringLiteral("aeiouɑɒɔəɛɜɪʊʌæɐᵻɚɝɘɵ");
    int nuclei = 0;
    int primary = -1;
    bool pending = false;
    bool inVowel = false;
    for (QChar c : ipa) {
        if (c == u'ˈ') {
            pending = true;
            continue;
        }
        const bool vowel = vowels.contains(c);
        // A nucleus starts at a vowel after a non-vowel. A following vowel or ː stays in the same
        // nucleus, so "oʊ" counts once.
        if (vowel && !inVowel) {
            // The first nucleus after a ˈ is the primary. ˌ is ignored apart from ending a vowel
            // run.
            if (pending && primary < 0) primary = nuclei;
            pending = false;
            ++nuclei;
        }
        inVowel = vowel || (inVowel && c == u'ː');
    }
    // Example: "həlˈoʊ" has the nuclei ə and oʊ with primary 1, so 1 is returned for a
    // two-syllable word. If the counts differ, the nuclei cannot be paired with the syllables and
    // -1 is returned.
    return nuclei == syllableCount ? primary : -1;
}

} // namespace Cmu
