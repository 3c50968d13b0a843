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
    float cost = 0; // mean spectral distance along the sentence; lower is better
};

struct Alignment {
    bool ok = false;
    QString error;
    int brokenAt = -1;      // first sentence (0-based) whose match is too poor
    float medianCost = 0;
    float worstRunCost = 0; // the highest mean cost of `run` sentences in a row
    QList<AlignedSpan> spans;
};

struct AlignOptions {
    QString voice = QStringLiteral("en-us");
    int wordsPerMinute = 175;
    // Confidence, measured in bench/alignment: with the right text the median
    // sentence distance lies at 2.6 to 2.8 and no run of `run` sentences rises
    // more than 0.5 above it; another text's sentences lie at 3.2 to 4.1, its
    // median above 3.4.
    float maxMedianCost = 3.25f;
    float maxRunAboveMedian = 0.65f;
    int run = 5;
};

// Aligns `sentences` inside samples [begin, end) of `recording`, which must be
// at Speech::instance().sampleRate(). `progress` gets 0…1.
Alignment alignText(const Samples& recording, size_t begin, size_t end,
                    const QStringList& sentences, const AlignOptions& options = {},
                    const std::function<void(double)>& progress = {},
                    const std::atomic<bool>* cancel = nullptr);
