#pragma once

#include "Speech.h"

#include <QList>
#include <QString>
#include <QStringList>

// Read-speech test material with known sentence edges, spoken by flite (a
// voice unlike espeak-ng, which the aligner synthesises with): several
// voices and speaking rates, pauses of 0.1 to 1.5 s, optionally a music
// intro (sox synth) and speech at the start that is not in the text, and
// white noise 30 dB below the speech level.
struct MaterialOptions {
    int sentences = 20;
    unsigned seed = 1;
    double introSeconds = 0;    // music before the first sentence
    int unrelatedSentences = 0; // spoken after the intro, not in the text
    double minPause = 0.1;
    double maxPause = 1.5;
    double noiseDb = -30; // below the speech's RMS level; 0 = no noise
    QString cacheDir;     // where flite's clips are kept between runs
};

struct TrueSpan {
    double start = 0; // first sample of the sentence's sound, seconds
    double end = 0;   // one past its last sample
};

struct Material {
    bool ok = false;
    QString error;
    Samples samples;
    int sampleRate = 0;
    QStringList sentences;
    QList<TrueSpan> truth;
    double seconds() const { return sampleRate ? double(samples.size()) / sampleRate : 0; }
};

Material makeMaterial(const MaterialOptions& options);

// Sentences of ordinary read speech, made from a seed.
QStringList inventSentences(int count, unsigned seed);
// Sentences of other words than inventSentences uses: the text of some other
// recording.
QStringList otherSentences(int count);

// Writes a 16-bit mono WAVE file.
bool writeMaterialWav(const Material& material, const QString& path);
