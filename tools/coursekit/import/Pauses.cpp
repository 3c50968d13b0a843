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
    // Soft onsets ("h", "f") and decays rise above the floor before they
    // reach the threshold: an edge is followed that far.
    softThreshold_ = floor + std::min(kSoftDb, threshold_ - floor);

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

double PauseMap::onsetBefore(const Pause& p) const {
    long f = std::lround(p.end / step_);
    const long limit = std::lround((p.end - kSoftReach) / step_);
    while (f - 1 > limit && f - 1 >= 0 && double(f - 1) * step_ > p.begin &&
           level_[size_t(f - 1)] >= softThreshold_)
        --f;
    return double(f) * step_;
}

double PauseMap::decayAfter(const Pause& p) const {
    long f = std::lround(p.begin / step_);
    const long limit = std::lround((p.begin + kSoftReach) / step_);
    while (f < limit && size_t(f) < level_.size() && double(f + 1) * step_ < p.end &&
           level_[size_t(f)] >= softThreshold_)
        ++f;
    return double(f) * step_;
}

double PauseMap::startAt(const Pause& p) const {
    return std::max(p.begin + p.length() / 2, onsetBefore(p) - kOnsetMargin);
}

double PauseMap::endAt(const Pause& p) const {
    return std::min(p.begin + p.length() / 2, decayAfter(p) + kDecayMargin);
}

double PauseMap::snapStart(double t, double window) const {
    const Pause* p = nearest(t, window);
    return p ? startAt(*p) : t;
}

double PauseMap::snapEnd(double t, double window) const {
    const Pause* p = nearest(t, window);
    return p ? endAt(*p) : t;
}

namespace {
constexpr double kReachToPause = 1.5;
} // namespace

std::vector<TimeSpan> snapSpans(const std::vector<TimeSpan>& spans, const PauseMap& pauses,
                                double window) {
    std::vector<TimeSpan> out = spans;
    if (out.empty()) return out;
    out.front().start = pauses.snapStart(spans.front().start, window);
    out.back().end = pauses.snapEnd(spans.back().end, window);
    // The text's first start and last end have no neighbour to share a pause
    // with, and a warp with a free start and end may stop a word short: an
    // edge still in speech goes out to where that speech stops.
    const auto& list = pauses.pauses();
    if (pauses.isSpeech(out.front().start)) {
        for (auto p = list.rbegin(); p != list.rend(); ++p)
            if (p->end <= out.front().start + PauseMap::kStep) {
                if (out.front().start - p->end < kReachToPause)
                    out.front().start = pauses.startAt(*p);
                break;
            }
    }
    if (pauses.isSpeech(out.back().end)) {
        for (const Pause& p : list)
            if (p.begin >= out.back().end - PauseMap::kStep) {
                if (p.begin - out.back().end < kReachToPause) out.back().end = pauses.endAt(p);
                break;
            }
    }
    // Between two sentences a reader pauses longer than inside a word (a stop
    // closure in "What time" is a short pause too): the end of one sentence and
    // the start of the next share the longest pause near both, a nearer one
    // weighing more.
    for (size_t i = 1; i < out.size(); ++i) {
        const double a = std::min(spans[i - 1].end, spans[i].start);
        const double b = std::max(spans[i - 1].end, spans[i].start);
        const Pause* best = nullptr;
        double bestScore = 0;
        for (const Pause& p : pauses.pauses()) {
            if (p.end < a - window) continue;
            if (p.begin > b + window) break;
            const double distance = p.end < a ? a - p.end : (p.begin > b ? p.begin - b : 0.0);
            const double score = p.length() - kDistanceWeight * distance;
            if (!best || score > bestScore) {
                best = &p;
                bestScore = score;
            }
        }
        if (best) {
            out[i - 1].end = pauses.endAt(*best);
            out[i].start = pauses.startAt(*best);
        }
    }
    for (size_t i = 0; i < out.size(); ++i) {
        // A sentence whose edges crossed is kept as it was found.
        if (out[i].end <= out[i].start) out[i] = spans[i];
        if (i > 0 && out[i].start < out[i - 1].end) {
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
