/*
 * Turns a mono 16-bit track into mel cepstra, one kDims-long vector every hundredth of a second,
 * for comparing recordings frame by frame. computeCepstra pre-emphasises and Hamming-windows 512
 * samples around each frame centre, takes their FFT, sums the power in triangular mel filters and
 * applies a DCT to the log energies. normaliseCepstra then scales each coefficient over the track,
 * and downsample averages groups of frames for a coarse pass.
 */
#include "Features.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace {
// At 22050 Hz, 512 points span about 23 ms, so frames 10 ms apart overlap.
constexpr int kFft = 512;
// Broad filters from 250 Hz keep the voice's pitch harmonics out; the first
// seven cepstra (spectral envelope, with c0 the level) are what two voices saying
// the same sounds share, and the level is weighted up because speech against
// pause is the one cue every voice gives alike.
constexpr int kFilters = 20;
constexpr double kLowHz = 250.0;
constexpr float kLevelWeight = 3.0f;

// In-place radix-2 transform of kFft points.
void fft(std::vector<std::complex<float>>& a, const std::vector<std::complex<float>>& twiddle) {
    const size_t n = a.size();
    // Bit-reversal permutation: j runs through the bit-reversed indices and the i < j test swaps
    // each pair once; n must be a power of two.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Butterflies of doubling length; the twiddle table holds kFft/2 roots, so a stage of length
    // len steps through it by n/len, e.g. len 4 uses entries 0 and 128.
    for (size_t len = 2; len <= n; len <<= 1) {
        const size_t step = n / len;
        for (size_t i = 0; i < n; i += len)
            for (size_t k = 0; k < len / 2; ++k) {
                const std::complex<float> u = a[i + k];
                const std::complex<float> v = a[i + k + len / 2] * twiddle[k * step];
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
    }
}

// A triangular filter stored from its first FFT bin: weights[w] applies to bin first + w.
struct Filter {
    int first = 0;
    std::vector<float> weights;
};

// Edges are spaced evenly on the mel scale from 250 Hz to 7 kHz (or the Nyquist frequency if
// lower) and converted to fractional FFT bins; filter f rises from edge f to f+1 and falls to f+2,
// so kFilters filters need kFilters + 2 edges.
std::vector<Filter> melFilters(int sampleRate) {
    const auto mel = [](double hz) { return 2595.0 * std::log10(1.0 + hz / 700.0); };
    const auto hz = [](double m) { return 700.0 * (std::pow(10.0, m / 2595.0) - 1.0); };
    const double low = mel(kLowHz);
    const double high = mel(std::min(7000.0, sampleRate / 2.0));
    std::vector<double> edges(kFilters + 2);
    for (int i = 0; i < kFilters + 2; ++i)
        edges[size_t(i)] = hz(low + (high - low) * i / (kFilters + 1)) * kFft / sampleRate;
    std::vector<Filter> filters(kFilters);
    for (int f = 0; f < kFilters; ++f) {
        const double l = edges[size_t(f)], c = edges[size_t(f + 1)], r = edges[size_t(f + 2)];
        Filter& filter = filters[size_t(f)];
        filter.first = int(std::ceil(l));
        // Bins stop at kFft/2, the last one the spectrum of a real signal holds uniquely; the 1e-9
        // floor keeps a filter with coinciding edges from dividing by zero.
        for (int b = filter.first; b <= int(std::floor(r)) && b <= kFft / 2; ++b) {
            const double w =
                b <= c ? (b - l) / std::max(c - l, 1e-9) : (r - b) / std::max(r - c, 1e-9);
            filter.weights.push_back(float(std::max(0.0, w)));
        }
    }
    return filters;
}
} // namespace

Cepstra computeCepstra(const Samples& samples, int sampleRate, size_t begin, size_t end,
                       bool normalise) {
    end = std::min(end, samples.size());
    Cepstra out;
    out.sampleRate = sampleRate;
    // One hundredth of the rate gives 10 ms frames, 220 samples at 22050 Hz.
    out.hop = sampleRate / 100;
    if (end <= begin) return out;
    // Frames are centred on begin, begin + hop, and so on; the +1 covers the last partial hop,
    // e.g. 1000 samples with hop 220 give 4 + 1 = 5 frames.
    out.frames = (end - begin) / size_t(out.hop) + 1;
    out.data.assign(out.frames * Cepstra::kDims, 0.f);

    std::vector<std::complex<float>> twiddle(kFft / 2);
    for (int k = 0; k < kFft / 2; ++k)
        twiddle[size_t(k)] = std::polar(1.0f, float(-2.0 * std::numbers::pi * k / kFft));
    std::vector<float> window(kFft);
    for (int i = 0; i < kFft; ++i)
        window[size_t(i)] = float(0.54 - 0.46 * std::cos(2.0 * std::numbers::pi * i / (kFft - 1)));
    const std::vector<Filter> filters = melFilters(sampleRate);
    // DCT-II basis rows for the first kDims coefficients of the log filter energies.
    float dct[Cepstra::kDims][kFilters];
    for (int k = 0; k < Cepstra::kDims; ++k)
        for (int f = 0; f < kFilters; ++f)
            dct[k][f] = float(std::cos(std::numbers::pi * k * (f + 0.5) / kFilters));

    std::vector<std::complex<float>> buffer(kFft);
    float logMel[kFilters];
    for (size_t i = 0; i < out.frames; ++i) {
        const long long centre = (long long)begin + (long long)(i * size_t(out.hop));
        for (int n = 0; n < kFft; ++n) {
            // The window is centred on the frame, so early and late frames reach outside [begin,
            // end); those samples count as zero, which is why s is signed.
            const long long s = centre - kFft / 2 + n;
            float v = 0;
            if (s >= (long long)begin && s < (long long)end) {
                // Pre-emphasis x[s] − 0.97·x[s−1], with the sample before begin taken as zero,
                // then scaled from 16-bit to about ±1.
                const float prev = s > (long long)begin ? samples[size_t(s - 1)] : 0.f;
                v = (float(samples[size_t(s)]) - 0.97f * prev) / 32768.f;
            }
            buffer[size_t(n)] = {v * window[size_t(n)], 0.f};
        }
        fft(buffer, twiddle);
        for (int f = 0; f < kFilters; ++f) {
            const Filter& filter = filters[size_t(f)];
            float e = 0;
            for (size_t w = 0; w < filter.weights.size(); ++w)
                e += filter.weights[w] * std::norm(buffer[size_t(filter.first) + w]);
            // The small constant keeps the logarithm finite for silent frames.
            logMel[f] = std::log(e + 1e-9f);
        }
        float* c = out.data.data() + i * Cepstra::kDims;
        for (int k = 0; k < Cepstra::kDims; ++k) {
            float sum = 0;
            for (int f = 0; f < kFilters; ++f)
                sum += dct[k][f] * logMel[f];
            c[k] = sum;
        }
    }
    if (normalise) normaliseCepstra(out);
    return out;
}

void normaliseCepstra(Cepstra& c) {
    if (c.frames == 0) return;
    for (int k = 0; k < Cepstra::kDims; ++k) {
        double mean = 0, square = 0;
        for (size_t i = 0; i < c.frames; ++i) {
            const double v = c.data[i * Cepstra::kDims + size_t(k)];
            mean += v;
            square += v * v;
        }
        mean /= double(c.frames);
        // Variance as E[v²] − mean², floored at 1e-6 so a constant coefficient does not divide by
        // zero.
        const double sd = std::sqrt(std::max(square / double(c.frames) - mean * mean, 1e-6));
        for (size_t i = 0; i < c.frames; ++i) {
            float& v = c.data[i * Cepstra::kDims + size_t(k)];
            // Coefficient 0 is multiplied after scaling, so its variance is 9 rather than 1.
            v = float((v - mean) / sd) * (k == 0 ? kLevelWeight : 1.f);
        }
    }
}

Cepstra downsample(const Cepstra& fine, int factor) {
    Cepstra out;
    out.sampleRate = fine.sampleRate;
    out.hop = fine.hop * factor;
    // Rounded up so a trailing partial group still gets a frame; e.g. 10 frames with factor 4 give
    // 3, the last averaging only 2.
    out.frames = (fine.frames + size_t(factor) - 1) / size_t(factor);
    out.data.assign(out.frames * Cepstra::kDims, 0.f);
    for (size_t i = 0; i < out.frames; ++i) {
        const size_t from = i * size_t(factor);
        const size_t to = std::min(fine.frames, from + size_t(factor));
        for (size_t j = from; j < to; ++j)
            for (int k = 0; k < Cepstra::kDims; ++k)
                out.data[i * Cepstra::kDims + size_t(k)] += fine.frame(j)[k];
        for (int k = 0; k < Cepstra::kDims; ++k)
            out.data[i * Cepstra::kDims + size_t(k)] /= float(to - from);
    }
    return out;
}
