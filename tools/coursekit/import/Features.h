#pragma once

#include "Speech.h"

#include <vector>

// Mel-frequency cepstra of a mono track, one frame every `hop` samples
// (about 10 ms), frame i centred on sample i × hop. Coefficients 0…12 are
// kept and normalised to zero mean and unit variance over the track, so that
// two recordings of different voices, levels and channels compare by the
// shape of their spectra only.
struct Cepstra {
    static constexpr int kDims = 7;
    int hop = 0;
    int sampleRate = 0;
    size_t frames = 0;
    std::vector<float> data; // frames × kDims
    const float* frame(size_t i) const { return data.data() + i * kDims; }
    double frameSeconds(size_t i) const { return double(i) * hop / sampleRate; }
};

Cepstra computeCepstra(const Samples& samples, int sampleRate, size_t begin = 0,
                       size_t end = size_t(-1), bool normalise = true);
// Zero mean and unit variance per coefficient (the level weighted up).
void normaliseCepstra(Cepstra& c);

// Averages of `factor` consecutive frames: a coarse view for a first pass.
Cepstra downsample(const Cepstra& fine, int factor);

inline float frameDistance(const float* a, const float* b) {
    float sum = 0;
    for (int k = 0; k < Cepstra::kDims; ++k) {
        const float d = a[k] - b[k];
        sum += d * d;
    }
    return sum;
}
