#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// WordNet as Debian's wordnet-base installs it (/usr/share/wordnet): the
// index and data files of the four parts of speech and their exception lists
// of irregular forms. Lemmas use "_" between words; here they use a blank.
class WordNet {
public:
    enum Pos { Noun, Verb, Adj, Adv };
    static constexpr Pos kAllPos[] = {Noun, Verb, Adj, Adv};
    static QString posName(Pos pos);   // "noun", "verb", "adj", "adv"
    static QString posAbbrev(Pos pos); // "n.", "v.", "adj.", "adv."

    struct Lemma {
        QList<qint64> synsets; // data-file offsets, most frequent sense first
        int taggedSenses = 0;  // senses seen in the tagged corpus
    };

    // "went go" lines of <pos>.exc.
    void readExceptions(Pos pos, const QByteArray& text);
    // index.<pos>: lemma, part of speech, counts, pointers, sense offsets.
    void readIndex(Pos pos, const QByteArray& text);
    // data.<pos>, kept whole; glosses are read at their offsets.
    void setData(Pos pos, QByteArray data) { data_[pos] = std::move(data); }
    // Reads the files of every part of speech from a folder.
    bool readFolder(const QString& folder, QString* error);

    // Irregular form -> base words, verb forms first, then adjectives, nouns
    // and adverbs: "better" -> good, well.
    const QHash<QString, QStringList>& exceptions() const { return exceptions_; }
    const QHash<QString, Lemma>& lemmas(Pos pos) const { return lemmas_[pos]; }
    bool has(Pos pos, const QString& lemma) const { return lemmas_[pos].contains(lemma); }

    // The parts of speech of a lemma, most used (tagged senses) first.
    QList<Pos> partsOfSpeech(const QString& lemma) const;
    // The definition of the lemma's first sense in that part of speech,
    // without its examples; empty when unknown.
    QString firstDefinition(Pos pos, const QString& lemma) const;
    // Every lemma of two words ("look at", "ice cream").
    QStringList twoWordLemmas() const;

private:
    QHash<QString, QStringList> exceptionsOf_[4];
    QHash<QString, QStringList> exceptions_;
    QHash<QString, Lemma> lemmas_[4];
    QByteArray data_[4];
};
