#pragma once

#include "ChineseMeanings.h"
#include "CmuPronunciations.h"
#include "Dictionary.h"
#include "WordNet.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

// Where `coursekit dict build` reads its open data. The defaults are where
// Debian's packages and scripts/deps.sh put them.
struct DictSources {
    QString festivalLexicon = QStringLiteral("/usr/share/festival/dicts/cmu/cmudict-0.4.out");
    QString sphinxDictionary =
        QStringLiteral("/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict");
    QString wordNetFolder = QStringLiteral("/usr/share/wordnet");
    QString cedictFolder; // the unpacked npm package: data/all.js
    QString wordCounts = QStringLiteral("/usr/lib/python3/dist-packages/jieba/dict.txt");
    static QString defaultCedictFolder();
};

// The data read from the sources.
struct DictData {
    QHash<QString, Cmu::Pronunciation> festival;
    QHash<QString, QStringList> sphinx;
    WordNet wordNet;
    QHash<QString, QList<Cedict::Candidate>> chinese;
};

bool readDictData(const DictSources& sources, DictData& data, QString* error);

// The course's own part of a program folder's Lib.dll and wg.dll: a file that
// an earlier build wrote gives back what it kept, anything else is all the
// course's own.
struct CourseDictionary {
    QString entries; // "$head[..]..." without the closing "$"
    QStringList phrases;
    QSet<QString> headwords;          // case-folded
    QHash<QString, QString> meanings; // case-folded headword -> its meaning
};
CourseDictionary courseDictionary(const QString& libText, const QString& phraseText);

struct BuiltDictionary {
    QString dictionary; // Lib.dll
    QString phrases;    // wg.dll
    int generatedEntries = 0;
    int withChinese = 0;
    int withPhonetics = 0;
    int irregularForms = 0;
};

// espeak-ng's IPA for a word, used to tell the primary stress among several
// stressed syllables; may be empty.
using StressOracle = std::function<QString(const QString& word)>;

// The meaning shown for an English word: part of speech first where known,
// a few Chinese words per part, at most three parts.
QString chineseMeaning(const QString& word, const QList<Cedict::Candidate>& candidates,
                       const WordNet& wordNet);
// A word without Chinese: its first WordNet sense, marked as English.
QString englishMeaning(const QString& word, const WordNet& wordNet);
inline const QString& kEnglishMark = kEnglishSenseMark;

// The Chinese meaning of a word CC-CEDICT does not gloss, from a relative
// that has one: a British spelling from the American word (neighbourhood),
// an adverb in -ly from its adjective (impatiently -> 不耐烦地). Empty when
// no relative has Chinese.
QString derivedMeaning(const QString& word,
                       const std::function<QString(const QString&)>& chineseOf);

// The word's IPA (not yet stored form), empty when no source knows it.
QString wordIpa(const QString& word, const DictData& data, const StressOracle& oracle);

BuiltDictionary buildDictionary(const DictData& data, const CourseDictionary& course,
                                const StressOracle& oracle);

inline const QString kSourcesHeadword = QStringLiteral("-sources-");

// The licence notices of every source, for the program folder and README.
QString licenceNotices(const DictSources& sources);

// coursekit dict build FOLDER [--cedict DIR]
int runDict(const QStringList& args);
// coursekit lookup FOLDER WORD
int runLookup(const QStringList& args);
