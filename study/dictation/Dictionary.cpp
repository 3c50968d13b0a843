/*
 * Finds dictionary entries by headword and reads a found entry apart into headword, phonetics and
 * meaning. A key can be found by scanning the text for "$" + key + "[" or through a sorted table
 * of headword hashes that gives the same first match. build scans the text once, fills the table
 * and the irregular-forms map, then publishes both by setting ready_; find, irregularBases and the
 * destructor coordinate with a background build through worker_. LookUpWord tries the word, then
 * its ending candidates, then its irregular bases, and reports a fallback hit through the link
 * gap.
 */
#include "Dictionary.h"

#include "PhoneticSymbols.h"

#include <algorithm>
#include <limits>

namespace {

// Case folding one code point at a time, as QString's case-insensitive
// search compares, so the index and the linear search agree.
template <typename F> void forEachFolded(QStringView s, F&& f) {
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A high surrogate followed by a low one is joined into one code point before folding; an
        // unpaired surrogate is folded on its own.
        char32_t cp = s[i].unicode();
        if (QChar::isHighSurrogate(cp) && i + 1 < n && s[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(s[i].unicode(), s[i + 1].unicode());
            ++i;
        }
        f(QChar::toCaseFolded(cp));
    }
}

std::uint32_t foldedHash(QStringView s) {
    // A multiply-and-xor hash over the folded code points, so keys that differ only in case hash
    // alike and the index finds them as the case-insensitive scan does.
    std::uint32_t h = 2166136261u;
    forEachFolded(s, [&](char32_t cp) {
        h ^= cp;
        h *= 16777619u;
    });
    return h;
}

bool foldedEqual(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The meaning of the irregular-forms entry, or an empty view.
QStringView formsMeaning(QStringView text) {
    // The forms entry must have empty phonetics and is matched case-sensitively; its meaning ends
    // at the next "$" or at the text's end.
    const QString head = QLatin1Char('$') + kWordFormsHeadword + QStringLiteral("[]");
    const qsizetype at = text.indexOf(head);
    if (at < 0) return {};
    const qsizetype from = at + head.size();
    qsizetype end = text.indexOf(QLatin1Char('$'), from);
    if (end < 0) end = text.size();
    return text.mid(from, end - from);
}

QHash<QString, QStringList> parseForms(QStringView text) {
    QHash<QString, QStringList> forms;
    for (QStringView line : formsMeaning(text).split(QLatin1Char('\n'))) {
        const QList<QStringView> words = line.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() < 2) continue;
        // Keys are folded forms; a form listed on two lines collects the bases of both, in text
        // order.
        QStringList& bases = forms[words[0].toString().toCaseFolded()];
        for (qsizetype i = 1; i < words.size(); ++i)
            bases << words[i].toString();
    }
    return forms;
}

} // namespace

Dictionary::Dictionary(QString text) : text_(std::move(text)) {}

Dictionary::~Dictionary() {
    // Joining here keeps a background build from writing into a destroyed object.
    if (worker_.joinable()) worker_.join();
}

qsizetype Dictionary::findLinear(QStringView key) const {
    QString needle;
    needle.reserve(key.size() + 2);
    needle.append(QLatin1Char('$')).append(key).append(QLatin1Char('['));
    return text_.indexOf(needle, 0, Qt::CaseInsensitive);
}

void Dictionary::startIndexing() {
    // Does nothing when the index is built or a worker already exists, so a second call never
    // starts another build.
    if (ready_ || worker_.joinable()) return;
    worker_ = std::thread([this] { build(); });
}

void Dictionary::buildIndex() const {
    if (ready_) return;
    // A build already running or finished on the worker is waited for, not repeated; its results
    // are ready once the join returns.
    if (worker_.joinable()) {
        worker_.join();
        return;
    }
    build();
}

void Dictionary::build() const {
    std::vector<Slot> table;
    // Positions are held in 32 bits; a larger text keeps the linear search.
    if (text_.size() < qsizetype(std::numeric_limits<std::uint32_t>::max())) {
        const QStringView text(text_);
        // Each "$" yields at most one slot, so reserving their count avoids regrowth.
        table.reserve(std::size_t(text.count(QLatin1Char('$'))));
        qsizetype dollar = text.indexOf(QLatin1Char('$'));
        while (dollar >= 0) {
            // The headword runs to the first "["; a "$" first means this "$"
            // has no "[" of its own and "$" + key + "[" cannot match here.
            qsizetype i = dollar + 1;
            while (i < text.size() && text[i] != QLatin1Char('[') && text[i] != QLatin1Char('$'))
                ++i;
            if (i < text.size() && text[i] == QLatin1Char('[')) {
                const QStringView head = text.mid(dollar + 1, i - dollar - 1);
                table.push_back(
                    {foldedHash(head), std::uint32_t(dollar), std::uint32_t(head.size())});
                dollar = text.indexOf(QLatin1Char('$'), i + 1);
            } else {
                // A "$" reached before any "[" becomes the next start. In "$a$b[x]", the first "$"
                // yields no slot and the scan resumes at the second, giving a slot with pos 2 and
                // length 1.
                dollar = i < text.size() ? i : -1;
            }
        }
        // Equal hashes keep text order, so the first match is the first entry.
        std::sort(table.begin(), table.end(), [](const Slot& a, const Slot& b) {
            return a.hash != b.hash ? a.hash < b.hash : a.pos < b.pos;
        });
        table.shrink_to_fit();
    }
    table_ = std::move(table);
    forms_ = parseForms(QStringView(text_));
    // Release pairs with the acquire in indexReady, so a reader that sees ready_ true also sees
    // table_ and forms_ complete.
    ready_.store(true, std::memory_order_release);
}

qsizetype Dictionary::searchIndex(QStringView key) const {
    // Keys holding "$" or "[" can match across entry boundaries; only the
    // linear search answers those exactly. So does an oversized text.
    if (key.contains(QLatin1Char('$')) || key.contains(QLatin1Char('[')) ||
        (table_.empty() && !text_.isEmpty() &&
         text_.size() >= qsizetype(std::numeric_limits<std::uint32_t>::max())))
        return findLinear(key);
    // lower_bound finds the first slot with this hash, and the loop then checks each slot sharing
    // it in text order. Another headword with the same hash is passed over, and the earliest true
    // match is returned.
    const std::uint32_t h = foldedHash(key);
    auto it = std::lower_bound(table_.begin(), table_.end(), h,
                               [](const Slot& s, std::uint32_t v) { return s.hash < v; });
    const QStringView text(text_);
    for (; it != table_.end() && it->hash == h; ++it) {
        if (foldedEqual(text.mid(it->pos + 1, it->length), key)) return it->pos;
    }
    return -1;
}

qsizetype Dictionary::findIndexed(QStringView key) const {
    buildIndex();
    return searchIndex(key);
}

qsizetype Dictionary::find(QStringView key) const {
    if (indexReady()) return searchIndex(key);
    // A worker that exists while ready_ is still false is building, so the linear search answers
    // instead of waiting.
    if (worker_.joinable()) return findLinear(key);
    return findIndexed(key);
}

std::size_t Dictionary::indexBytes() const {
    // Zero until the index is ready, since table_ may still be filling on the worker.
    return indexReady() ? table_.capacity() * sizeof(Slot) : 0;
}

std::size_t Dictionary::indexedEntries() const {
    return indexReady() ? table_.size() : 0;
}

Dictionary::Entry Dictionary::entryAt(qsizetype start) const {
    Entry e;
    // An out-of-range start returns the default Entry, whose found() is false.
    if (start < 0 || start >= text_.size()) return e;
    e.start = start;
    // The entry ends at the next "$" after its own, or at the text's end for the last entry.
    e.end = text_.indexOf(QLatin1Char('$'), start + 1);
    if (e.end < 0) e.end = text_.size();
    const QStringView entry = QStringView(text_).mid(start, e.end - start);
    const qsizetype open = entry.indexOf(QLatin1Char('['));
    // Without "[", the rest of the entry is the headword, and the phonetics and meaning stay
    // empty.
    if (open < 0) {
        e.headword = entry.mid(1).toString();
        return e;
    }
    e.headword = entry.mid(1, open - 1).toString();
    const qsizetype close = entry.indexOf(QLatin1Char(']'), open + 1);
    if (close < 0) {
        // No "]": everything after "[" is taken as phonetics.
        e.phonetic = PhoneticSymbols::fromStored(entry.mid(open + 1).toString());
        return e;
    }
    e.phonetic = PhoneticSymbols::fromStored(entry.mid(open + 1, close - open - 1).toString());
    e.meaning = entry.mid(close + 1).toString();
    return e;
}

QStringList Dictionary::irregularBases(QStringView word) const {
    if (word.isEmpty()) return {};
    // The same three-way choice as find: the map when ready, a scan of the forms entry while a
    // worker builds, and otherwise a build on this thread.
    if (indexReady()) return forms_.value(word.toString().toCaseFolded());
    if (worker_.joinable()) return formsLinear(word);
    buildIndex();
    return forms_.value(word.toString().toCaseFolded());
}

QStringList Dictionary::formsLinear(QStringView word) const {
    // While the index is being built: the form's line within the entry.
    for (QStringView line : formsMeaning(QStringView(text_)).split(QLatin1Char('\n'))) {
        const QList<QStringView> words = line.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Only the first line naming the form is used here.
        if (words.size() < 2 || !foldedEqual(words[0], word)) continue;
        QStringList bases;
        for (qsizetype i = 1; i < words.size(); ++i)
            bases << words[i].toString();
        return bases;
    }
    return {};
}

QStringList stemCandidates(const QString& w) {
    struct Rule {
        const char* ending;
        // (characters removed, text appended)
        std::initializer_list<std::pair<int, const char*>> candidates;
    };
    static const Rule rules[] = {
        {"ing", {{3, ""}, {3, "e"}, {4, ""}}},
        {"er", {{2, ""}, {2, "e"}, {3, "y"}, {3, ""}}},
        {"est", {{3, ""}, {2, ""}, {4, "y"}}},
        {"s", {{1, ""}, {2, ""}, {3, "y"}}},
        {"ed", {{2, ""}, {2, "e"}, {3, "y"}, {3, ""}}},
    };
    QStringList result;
    for (const Rule& rule : rules) {
        // Each ending has a different last letter, so at most one rule matches. For example,
        // "running" gives "runn", "runne", "run", and "tries" gives "trie", "tri", "try".
        if (!w.endsWith(QLatin1String(rule.ending), Qt::CaseSensitive)) continue;
        for (const auto& [cut, add] : rule.candidates) {
            // A cut longer than the word (‘s’, ‘er’) has no candidate; an
            // empty candidate would show an empty headword.
            if (cut >= w.size()) continue;
            result << w.left(w.size() - cut) + QLatin1String(add);
        }
        break; // a word ends with at most one of the endings
    }
    return result;
}

// Auto leaves the switch and goes to find, which chooses the index or the scan from the build
// state.
static qsizetype findBy(const Dictionary& d, QStringView key, SearchMode mode) {
    switch (mode) {
    case SearchMode::Linear:
        return d.findLinear(key);
    case SearchMode::Indexed:
        return d.findIndexed(key);
    case SearchMode::Auto:
        break;
    }
    return d.find(key);
}

WordLookup LookUpWord(const Dictionary& dictionary, const QString& word, SearchMode mode) {
    WordLookup result;
    // Stays 90 for a direct hit or a miss; either fallback that finds an entry raises it to 110
    // twips, the space before the panel's link.
    int gap = 90;
    qsizetype start = findBy(dictionary, word, mode);
    if (start < 0) {
        for (const QString& candidate : stemCandidates(word)) {
            start = findBy(dictionary, candidate, mode);
            if (start >= 0) {
                gap = 110;
                break;
            }
        }
    }
    // An empty word skips the irregular forms, whose lookup returns nothing for it anyway.
    if (start < 0 && !word.isEmpty()) {
        for (const QString& base : dictionary.irregularBases(word)) {
            start = findBy(dictionary, base, mode);
            if (start >= 0) {
                gap = 110;
                result.viaIrregularForm = true;
                break;
            }
        }
    }
    // A miss keeps the clicked word as headword, with the not-found meaning, found false and
    // entryStart -1.
    if (start < 0) {
        result.headword = word;
        result.meaning = kNotFoundMeaning;
        return result;
    }
    const Dictionary::Entry e = dictionary.entryAt(start);
    result.found = true;
    result.entryStart = start;
    result.headword = e.headword;
    result.phonetic = e.phonetic;
    result.meaning = e.meaning;
    result.linkGapTwips = gap;
    return result;
}
