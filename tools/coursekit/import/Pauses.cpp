#include "Pauses.h"

#include <algorithm>
#include <cmath>

PauseMap::PauseMap(const Samples& samples, int sampleRate, size_t begin, size_t end) {
    end = std::min(end, samples.size());
    begin = std::min(begin, end);
    duration_ = double(end - begin) / sampleRate;
    const size_t step = size_t(std::lround(kStep * sampleRate));
    step_ = double(step) / sampleRate;
    const size_t frames = (end - begin) / step;
    level_.resize(frames);
    for (size_t f = 0; f < frames; ++f) {
        double sum = 0;
        for (size_t k = begin + f * step; k < begin + (f + 1) * step; ++k)
            sum += double(samples[k]) * samples[k];
        level_[f] = float(10.0 * std::log10(sum / double(step) + 1.0));
    }
    if (frames == 0) return;
    // The floor is the level of the quietest tenth, speech that of the loudest
    // tenth; the threshold sits a little above the floor so that noise at
    // −30 dB reads as silence while soft consonants still count as speech.
    std::vector<float> sorted = level_;
    std::sort(sorted.begin(), sorted.end());
    const float floor = sorted[frames / 10];
    const float loud = sorted[std::min(frames - 1, frames * 95 / 100)];
    threshold_ = floor + std::max(6.f, std::min(12.f, (loud - floor) * 0.25f));

    size_t f = 0;
    while (f < frames) {
        if (level_[f] >= threshold_) {
            ++f;
            continue;
        }
        const size_t from = f;
        while (f < frames && level_[f] < threshold_)
            ++f;
        const double begin = double(from) * step_, end = double(f) * step_;
        if (end - begin >= kMinPause || from == 0 || f == frames) pauses_.push_back({begin, end});
    }
}

bool PauseMap::isSpeech(double t) const {
    const long f = std::lround(t / step_);
    if (f < 0 || size_t(f) >= level_.size()) return false;
    return level_[size_t(f)] >= threshold_;
}

const Pause* PauseMap::nearest(double t, double window) const {
    const Pause* best = nullptr;
    double bestDistance = 0;
    for (const Pause& p : pauses_) {
        if (p.end < t - window) continue;
        if (p.begin > t + window) break;
        const double distance = t < p.begin ? p.begin - t : (t > p.end ? t - p.end : 0.0);
        if (!best || distance < bestDistance ||
            (distance == bestDistance && p.length() > best->length())) {
            best = &p;
            bestDistance = distance;
        }
    }
    return best;
}

double PauseMap::snapStart(double t, double window) const {
    const Pause* p = nearest(t, window);
    if (!p) return t;
    return std::max(p->begin + p->length() / 2, p->end - kOnsetMargin);
}

double PauseMap::snapEnd(double t, double window) const {
    const Pause* p = nearest(t, window);
    if (!p) return t;
    return std::min(p->begin + p->length() / 2, p->begin + kDecayMargin);
}

std::vector<TimeSpan> snapSpans(const std::vector<TimeSpan>& spans, const PauseMap& pauses,
                                double window) {
    std::vector<TimeSpan> out;
    out.reserve(spans.size());
    for (const TimeSpan& raw : spans) {
        TimeSpan s{pauses.snapStart(raw.start, window), pauses.snapEnd(raw.end, window)};
        // A sentence shorter than its own pause search is kept as it was found.
        if (s.end <= s.start) s = raw;
        out.push_back(s);
    }
    for (size_t i = 1; i < out.size(); ++i) {
        if (out[i].start < out[i - 1].end) {
            const double middle = (out[i].start + out[i - 1].end) / 2;
            out[i - 1].end = std::max(out[i - 1].start, middle);
            out[i].start = std::min(out[i].end, middle);
        }
    }
    for (TimeSpan& s : out) {
        s.start = std::clamp(s.start, 0.0, pauses.duration());
        s.end = std::clamp(s.end, s.start, pauses.duration());
    }
    return out;
}
