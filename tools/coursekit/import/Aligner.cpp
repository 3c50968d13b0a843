#include "Aligner.h"

#include "Dtw.h"
#include "Features.h"
#include "LessonAudio.h"
#include "Pauses.h"

#include <QMutex>
#include <algorithm>
#include <cmath>

namespace {
// espeak-ng keeps global state: one synthesis at a time in the process.
QMutex g_speechLock;

// What is left of each side of a long pause for the warp.
constexpr double kKeptPause = 0.12;
// Recording frames a sentence's chance distance is measured against.
constexpr size_t kChanceSamples = 48;

// Synthesised silence is digital zero, a recording's is noise; a faint
// dither makes the two look alike to the cepstra.
void dither(Samples& s) {
    uint32_t state = 12345;
    for (int16_t& v : s) {
        state = state * 1664525u + 1013904223u;
        v = int16_t(std::clamp(int(v) + int((state >> 24) % 9) - 4, -32768, 32767));
    }
}
} // namespace

Alignment alignText(const Samples& recording, size_t begin, size_t end,
                    const QStringList& sentences, const AlignOptions& options,
                    const std::function<void(double)>& progress, const std::atomic<bool>* cancel) {
    Alignment out;
    const auto report = [&](double f) {
        if (progress) progress(std::clamp(f, 0.0, 1.0));
    };
    const auto cancelled = [&] { return cancel && cancel->load(); };
    if (sentences.isEmpty()) {
        out.error = QStringLiteral("there is no text to align");
        return out;
    }

    LessonAudio synth;
    int rate = 0;
    {
        QMutexLocker lock(&g_speechLock);
        Speech& speech = Speech::instance();
        if (!speech.isAvailable() || !speech.use(options.voice, options.wordsPerMinute)) {
            out.error = QStringLiteral("espeak-ng could not be started");
            return out;
        }
        rate = speech.sampleRate();
        std::vector<Samples> utterances;
        utterances.reserve(size_t(sentences.size()));
        for (qsizetype i = 0; i < sentences.size(); ++i) {
            if (cancelled()) {
                out.error = QStringLiteral("cancelled");
                return out;
            }
            utterances.push_back(speech.speak(sentences[i]));
            report(0.5 * double(i + 1) / double(sentences.size()));
        }
        synth = layOutLesson(utterances, rate, 200, 200, 200);
    }
    dither(synth.samples);

    const Cepstra text = computeCepstra(synth.samples, rate);
    synth.samples = Samples(); // the cepstra are all that is needed from here
    report(0.6);
    if (cancelled()) {
        out.error = QStringLiteral("cancelled");
        return out;
    }
    // Normalised after the long pauses are gone, so that silence does not
    // weigh in the statistics more than it does in the synthesis.
    const Cepstra whole = computeCepstra(recording, rate, begin, end, false);
    report(0.7);
    if (whole.frames < 2) {
        out.error = QStringLiteral("the recording is too short");
        return out;
    }
    // Long pauses are cut down to what the synthesis has between sentences:
    // the warp then never has to stretch one text frame over seconds of
    // silence, and the stretch it does is cheap.
    const PauseMap pauses(recording, rate, begin, end);
    std::vector<size_t> kept; // frame of `audio` -> frame of `whole`
    kept.reserve(whole.frames);
    {
        size_t p = 0;
        const auto& list = pauses.pauses();
        for (size_t i = 0; i < whole.frames; ++i) {
            const double t = whole.frameSeconds(i);
            while (p < list.size() && list[p].end < t)
                ++p;
            const bool inLongPause = p < list.size() && list[p].length() > 2 * kKeptPause &&
                                     t > list[p].begin + kKeptPause && t < list[p].end - kKeptPause;
            if (!inLongPause) kept.push_back(i);
        }
    }
    Cepstra audio;
    audio.hop = whole.hop;
    audio.sampleRate = whole.sampleRate;
    audio.frames = kept.size();
    audio.data.resize(kept.size() * Cepstra::kDims);
    for (size_t i = 0; i < kept.size(); ++i)
        std::copy_n(whole.frame(kept[i]), Cepstra::kDims, audio.data.data() + i * Cepstra::kDims);
    normaliseCepstra(audio);

    // The coarse pass visits every cell; keep it below about 10^8.
    int factor = 8;
    while (double(text.frames / size_t(factor) + 1) * double(audio.frames / size_t(factor) + 1) >
           1e8)
        factor *= 2;
    const Cepstra coarseText = downsample(text, factor);
    const Cepstra coarseAudio = downsample(audio, factor);
    const WarpPath coarse =
        warp(coarseText, coarseAudio, Corridor::full(coarseText.frames, coarseAudio.frames));
    report(0.85);
    if (coarse.empty() || cancelled()) {
        out.error = cancelled() ? QStringLiteral("cancelled") : QStringLiteral("alignment failed");
        return out;
    }
    const WarpPath path =
        warp(text, audio, refineCorridor(coarse, factor, 3, text.frames, audio.frames));
    report(1.0);
    if (path.empty()) {
        out.error = QStringLiteral("alignment failed");
        return out;
    }

    const double offset = double(begin) / rate;
    const auto rowOf = [&](long long ms) {
        return std::min(text.frames - 1,
                        size_t(std::llround(double(ms) / 1000.0 * rate / text.hop)));
    };
    for (const SentenceTimes& t : synth.times) {
        const size_t first = rowOf(t.startMs), last = std::max(first, rowOf(t.endMs));
        AlignedSpan span;
        span.start = offset + whole.frameSeconds(kept[path.first[first]]);
        span.end = offset + whole.frameSeconds(kept[path.last[last]]);
        float sum = 0;
        for (size_t r = first; r <= last; ++r)
            sum += path.cost[r];
        span.cost = sum / float(last - first + 1);
        // What the same text frames cost against the recording at large: a
        // good match lies well below it, a forced one not far.
        double chance = 0;
        int count = 0;
        for (size_t r = first; r <= last; r += 2)
            for (size_t k = 0; k < kChanceSamples; ++k) {
                const size_t j = (k * audio.frames) / kChanceSamples + (r * 7919) % 97;
                chance += std::sqrt(
                    frameDistance(text.frame(r), audio.frame(std::min(j, audio.frames - 1))));
                ++count;
            }
        span.chance = count ? float(chance / count) : 1.f;
        out.spans.append(span);
    }
    // Confidence. Each sentence's distance along the warp is taken relative to
    // the distance of the same text frames to the recording at large (chance):
    // voices differ from the synthesiser by different amounts, the ratio much
    // less. One sentence may match poorly (a cough, a misread word); a run of
    // poor matches is text that is not what was said there, and a poor median
    // a text that is not this recording's.
    const int n = int(out.spans.size());
    std::vector<float> ratio;
    for (const AlignedSpan& s : out.spans)
        ratio.push_back(s.cost / std::max(s.chance, 1e-3f));
    std::vector<float> sorted = ratio;
    std::sort(sorted.begin(), sorted.end());
    out.medianRatio = sorted[sorted.size() / 2];
    const int run = std::min(n, options.run);
    for (int i = 0; i + run <= n; ++i) {
        float sum = 0;
        for (int k = i; k < i + run; ++k)
            sum += ratio[size_t(k)];
        const float mean = sum / float(run);
        out.worstRunRatio = std::max(out.worstRunRatio, mean);
        if (out.brokenAt < 0 && mean > options.maxRunRatio) {
            // Where it breaks: the run's first sentence that is itself that poor.
            out.brokenAt = i;
            for (int k = i; k < i + run; ++k)
                if (ratio[size_t(k)] > options.maxRunRatio) {
                    out.brokenAt = k;
                    break;
                }
        }
    }
    if (out.brokenAt < 0 && out.medianRatio > options.maxMedianRatio) {
        out.brokenAt = 0;
        for (int i = 0; i < n; ++i)
            if (ratio[size_t(i)] > options.maxMedianRatio) {
                out.brokenAt = i;
                break;
            }
    }
    out.ok = true;
    return out;
}
