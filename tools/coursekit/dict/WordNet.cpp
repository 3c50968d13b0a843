/*
 * Loads WordNet's index, data and exception files for each part of speech and answers lookups from
 * them. The index gives each lemma its tagged-sense count and synset offsets. Each data file is
 * kept as raw bytes, and firstDefinition seeks into it by offset. Exceptions are kept per part of
 * speech and are also merged into a single form-to-bases map with verbs first. Every query depends
 * on readFolder having loaded all four parts.
 */
#include "WordNet.h"

#include <QFile>
#include <algorithm>

namespace {

QString lemmaText(const QByteArray& raw) {
    // WordNet joins multi-word lemmas with underscores, so "look_up" becomes "look up".
    // twoWordLemmas relies on that space.
    return QString::fromLatin1(raw).replace(u'_', u' ');
}

// Exception lists name their verbs first: a clicked "saw" or "left" is far
// more often a verb form than anything else.
int exceptionRank(WordNet::Pos pos) {
    switch (pos) {
    case WordNet::Verb:
        return 0;
    case WordNet::Adj:
        return 1;
    case WordNet::Noun:
        return 2;
    case WordNet::Adv:
        return 3;
    }
    // Reached only for a value outside the enum.
    return 4;
}

std::optional<QByteArray> readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return f.readAll();
}

} // namespace

QString WordNet::posName(Pos pos) {
    // The array is indexed by the Pos value, and readFolder builds the file names from these
    // entries ("index.noun", "noun.exc").
    static const char* const names[] = {"noun", "verb", "adj", "adv"};
    return QLatin1String(names[pos]);
}

QString WordNet::posAbbrev(Pos pos) {
    static const char* const names[] = {"n.", "v.", "adj.", "adv."};
    return QLatin1String(names[pos]);
}

void WordNet::readExceptions(Pos pos, const QByteArray& text) {
    for (const QByteArray& raw : text.split('\n')) {
        const QList<QByteArray> parts = raw.simplified().split(' ');
        // Each line reads "form base…". Lines with fewer than two fields are ignored, and bases
        // equal to the form or already listed are skipped.
        if (parts.size() < 2) continue;
        const QString form = lemmaText(parts[0]);
        QStringList& bases = exceptionsOf_[pos][form];
        for (qsizetype i = 1; i < parts.size(); ++i) {
            const QString base = lemmaText(parts[i]);
            if (base != form && !bases.contains(base)) bases << base;
        }
    }
    // The merged map is rebuilt from every part on each call, so it is complete after the last
    // part has been read. Forms left with no bases are removed.
    exceptions_.clear();
    QList<Pos> order(std::begin(kAllPos), std::end(kAllPos));
    std::sort(order.begin(), order.end(),
              [](Pos a, Pos b) { return exceptionRank(a) < exceptionRank(b); });
    for (Pos p : order)
        for (auto it = exceptionsOf_[p].cbegin(); it != exceptionsOf_[p].cend(); ++it) {
            QStringList& bases = exceptions_[it.key()];
            for (const QString& base : it.value())
                if (!bases.contains(base)) bases << base;
            if (bases.isEmpty()) exceptions_.remove(it.key());
        }
}

void WordNet::readIndex(Pos pos, const QByteArray& text) {
    for (const QByteArray& raw : text.split('\n')) {
        if (raw.isEmpty() || raw.startsWith(' ')) continue; // licence header
        const QList<QByteArray> f = raw.simplified().split(' ');
        // lemma pos synset_cnt p_cnt [ptr]... sense_cnt tagsense_cnt offsets...
        if (f.size() < 6) continue;
        const int pointers = f[3].toInt();
        // In "dog n 7 5 @ ~ #m #p %p 7 1 …", f[3] says there are 5 pointers, so sense_cnt is f[9],
        // tagsense_cnt is f[10], and the offsets start at f[11].
        const qsizetype senseAt = 4 + pointers;
        if (senseAt + 1 >= f.size()) continue;
        Lemma lemma;
        lemma.taggedSenses = f[senseAt + 1].toInt();
        for (qsizetype i = senseAt + 2; i < f.size(); ++i)
            lemma.synsets << f[i].toLongLong();
        // If a lemma appears twice in one index, the later line replaces the earlier one.
        lemmas_[pos].insert(lemmaText(f[0]), lemma);
    }
}

bool WordNet::readFolder(const QString& folder, QString* error) {
    for (Pos pos : kAllPos) {
        const QString name = posName(pos);
        const auto index = readAll(folder + "/index." + name);
        const auto data = readAll(folder + "/data." + name);
        const auto exc = readAll(folder + "/" + name + ".exc");
        // Parts read before a failure stay loaded.
        if (!index || !data || !exc) {
            if (error)
                *error = QStringLiteral("cannot read WordNet's %1 files in %2").arg(name, folder);
            return false;
        }
        readIndex(pos, *index);
        setData(pos, *data);
        readExceptions(pos, *exc);
    }
    return true;
}

QList<WordNet::Pos> WordNet::partsOfSpeech(const QString& lemma) const {
    QList<Pos> found;
    for (Pos pos : kAllPos)
        if (lemmas_[pos].contains(lemma)) found << pos;
    // The stable sort keeps the kAllPos order when tagged-sense counts are equal.
    std::stable_sort(found.begin(), found.end(), [&](Pos a, Pos b) {
        return lemmas_[a].value(lemma).taggedSenses > lemmas_[b].value(lemma).taggedSenses;
    });
    return found;
}

QString WordNet::firstDefinition(Pos pos, const QString& lemma) const {
    const auto it = lemmas_[pos].constFind(lemma);
    if (it == lemmas_[pos].constEnd() || it->synsets.isEmpty()) return {};
    const QByteArray& data = data_[pos];
    // Only the lemma's first synset is used. Its offset is a byte position in the data file, where
    // the line's gloss follows " | ".
    const qint64 at = it->synsets.first();
    if (at < 0 || at >= data.size()) return {};
    qsizetype end = data.indexOf('\n', at);
    if (end < 0) end = data.size();
    const QByteArray line = data.mid(at, end - at);
    const qsizetype bar = line.indexOf(" | ");
    if (bar < 0) return {};
    QString gloss = QString::fromLatin1(line.mid(bar + 3)).trimmed();
    // "definition; \"example\"": the examples are left out.
    const qsizetype example = gloss.indexOf(QStringLiteral("; \""));
    if (example >= 0) gloss.truncate(example);
    return gloss.trimmed();
}

QStringList WordNet::twoWordLemmas() const {
    QStringList out;
    for (Pos pos : kAllPos)
        for (auto it = lemmas_[pos].cbegin(); it != lemmas_[pos].cend(); ++it)
            if (it.key().count(u' ') == 1) out << it.key();
    out.sort();
    // The same lemma can appear under several parts of speech, so the sorted list is deduplicated.
    out.removeDuplicates();
    return out;
}
