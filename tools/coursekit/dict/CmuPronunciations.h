#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Pronunciations of the CMU Pronouncing Dictionary, as Debian ships it:
// festlex-cmu (syllables with a stress flag each) and pocketsphinx-en-us
// (phones only). Both are turned into IPA in the American form of the Oxford
// learner's dictionaries: ˈ and ˌ before the stressed syllable, no mark on a
// word of one syllable, ər for r-coloured vowels, oʊ, eɪ, tʃ, dʒ, r, ɡ.
namespace Cmu {

struct Syllable {
    QStringList phones; // lower-case ARPAbet without stress digits: "r", "ah", "n"
    bool stressed = false;
};
using Pronunciation = QList<Syllable>;

// festlex-cmu's cmudict-0.4.out: ("run" nil (((r ah n) 1))). The first
// pronunciation of a word wins. Words are lower-case letters only.
QHash<QString, Pronunciation> readFestivalLexicon(const QByteArray& text);

// pocketsphinx's cmudict-en-us.dict: "run R AH N", "read(2) R IY D". The
// first pronunciation of a word wins; it comes as one unstressed syllable
// list per phone vowel.
QHash<QString, QStringList> readSphinxDictionary(const QByteArray& text);

// IPA of one phone; empty for a phone this table does not know.
QString phoneIpa(const QString& phone, bool stressed);

// The word in IPA. `primary` is the index of the syllable that takes the
// primary stress; -1 takes the last stressed syllable (-ation words and
// compounds like "understand" stress their last stressed syllable most).
// Empty when a phone is unknown.
QString toIpa(const Pronunciation& syllables, int primary = -1);

// Unsyllabified phones (pocketsphinx): IPA without stress marks.
QString phonesToIpa(const QStringList& phones);

// Which syllable espeak-ng stresses most in its IPA for the word: the index
// among the vowel nuclei, or -1 when it cannot tell.
int primaryStressSyllable(const QString& espeakIpa, int syllableCount);

} // namespace Cmu
