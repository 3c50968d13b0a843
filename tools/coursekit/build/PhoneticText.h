#pragma once

#include <QString>

// espeak-ng's IPA in the form the dictionary uses for every word (the
// American transcription of learners' dictionaries, as `coursekit dict`
// writes from the CMU dictionary): stress at the start of its syllable and
// none on a word of one syllable, r for ɹ, ər for ɚ, no length marks. The
// symbols GBK lacks are stored through PhoneticSymbols, so the file stays GBK
// and the word panel shows true IPA.
QString storablePhonetics(const QString& ipa);

// The learner's form of espeak-ng's IPA, before it is stored.
QString learnerIpa(const QString& ipa);

// Moves each stress mark from before the stressed vowel (where espeak-ng puts
// it) to the start of the syllable: before the longest onset the consonants
// in front of the vowel can form.
QString stressAtSyllableStart(const QString& ipa);

// Drops the stress marks of one-syllable words: a dictionary shows none there.
QString withoutMonosyllableStress(const QString& ipa);
