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
    float worstRunCost = 0; // the highest mean cost of `run` sentences in a row
    QList<AlignedSpan> spans;
};

struct AlignOptions {
    QString voice = QStringLiteral("en-us");
    int wordsPerMinute = 175;
    // A sentence whose mean distance exceeds this matched nothing like it, and
    // so did `run` sentences in a row whose mean exceeds maxRunCost. Measured
    // (bench/alignment): right texts stay below 3.4 for a sentence and 3.2
    // for a run, another text's runs lie at 3.45 to 3.8.
    float maxCost = 4.3f;
    float maxRunCost = 3.4f;
    int run = 3;
};

// Aligns `sentences` inside samples [begin, end) of `recording`, which must be
// at Speech::instance().sampleRate(). `progress` gets 0…1.
Alignment alignText(const Samples& recording, size_t begin, size_t end,
                    const QStringList& sentences, const AlignOptions& options = {},
                    const std::function<void(double)>& progress = {},
                    const std::atomic<bool>* cancel = nullptr);
