#pragma once

#include "Speech.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

// Finds where each sentence of a text is spoken in a recording: the text is
// synthesised with espeak-ng, and the synthesis is warped onto the recording
// over mel cepstra (coarse pass over the whole recording, fine pass in a
// corridor around it). Times are the warped edges of each sentence's speech,
// before they are put on the pauses (PauseMap).
struct AlignedSpan {
    double start = 0; // seconds into the whole recording
    double end = 0;
    float cost = 0;   // mean spectral distance along the sentence; lower is better
    float chance = 0; // the same frames' mean distance to the recording at large
};

struct Alignment {
    bool ok = false;
    QString error;
    int brokenAt = -1;       // first sentence (0-based) whose match is too poor
    float medianRatio = 0;   // distance over chance, see AlignOptions
    float worstRunRatio = 0; // the highest mean of `run` sentences in a row
    QList<AlignedSpan> spans;
};

struct AlignOptions {
    QString voice = QStringLiteral("en-us");
    int wordsPerMinute = 175;
    // Confidence: a sentence's distance along the warp over its distance to
    // the recording at large. Measured (bench/alignment, flite voices): the
    // right text has a median ratio of 0.53 to 0.59 and runs of five up to
    // 0.67 (a stretch of one voice far from the synthesiser's in 30 minutes);
    // another text's median lies at 0.64 to 0.72, its runs at 0.73 to 0.75.
    float maxMedianRatio = 0.635f;
    float maxRunRatio = 0.69f;
    int run = 5;
};

// Aligns `sentences` inside samples [begin, end) of `recording`, which must be
// at Speech::instance().sampleRate(). `progress` gets 0…1.
Alignment alignText(const Samples& recording, size_t begin, size_t end,
                    const QStringList& sentences, const AlignOptions& options = {},
                    const std::function<void(double)>& progress = {},
                    const std::atomic<bool>* cancel = nullptr);
