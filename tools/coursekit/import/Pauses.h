#pragma once

#include "Speech.h"

#include <vector>

// The pauses of a recording, found by level against its own noise floor, and
// the rule that puts a sentence's edges on them.
struct Pause {
    double begin = 0; // seconds: the last speech ends here
    double end = 0;   // the next speech begins here
    double length() const { return end - begin; }
};

class PauseMap {
public:
    // The pauses of samples [begin, end); times count from `begin`.
    PauseMap(const Samples& samples, int sampleRate, size_t begin = 0, size_t end = size_t(-1));

    const std::vector<Pause>& pauses() const { return pauses_; }
    double duration() const { return duration_; }

    // The pause nearest to `t` that reaches into [t − window, t + window],
    // or nullptr. A pause that holds `t` is nearest of all; between two
    // equally near pauses the longer one wins.
    const Pause* nearest(double t, double window = 0.4) const;
    // Whether the level around `t` is speech.
    bool isSpeech(double t) const;

    // The edges a sentence plays from and to: its start moved to the end of
    // the nearest pause (the first sound), its end to the beginning of the
    // nearest pause (the last sound), with a short margin that takes in soft
    // onsets and decays but stays out of the neighbours.
    double snapStart(double t, double window = 0.4) const;
    double snapEnd(double t, double window = 0.4) const;
    // The edges a pause gives the sentence after it and the one before it.
    double startAt(const Pause& p) const;
    double endAt(const Pause& p) const;

    static constexpr double kStep = 0.005;    // level frames
    static constexpr double kMinPause = 0.07; // shorter silences are stop closures in words
    // Measured in bench/alignment: the edges found lie within a few
    // milliseconds of the first and last sound, so the margins keep a little
    // air without taking in the neighbours.
    static constexpr double kOnsetMargin = 0.01;
    static constexpr double kDecayMargin = 0.02;
    static constexpr float kSoftDb = 3.f;      // above the floor: a soft onset or decay
    static constexpr double kSoftReach = 0.08; // how far an edge follows it

private:
    double onsetBefore(const Pause& p) const;
    double decayAfter(const Pause& p) const;
    std::vector<float> level_; // dB per kStep frame
    std::vector<Pause> pauses_;
    float threshold_ = 0;
    float softThreshold_ = 0;
    double step_ = kStep; // the frame length in seconds, exactly
    double duration_ = 0;
};

struct TimeSpan {
    double start = 0;
    double end = 0;
};

// Puts every span's edges on the pauses and keeps the spans in order without
// overlap: where two would overlap they meet halfway.
constexpr double kDistanceWeight = 0.5; // seconds of pause worth a second of distance
std::vector<TimeSpan> snapSpans(const std::vector<TimeSpan>& spans, const PauseMap& pauses,
                                double window = 0.4);
