#pragma once

#include "MediaBackend.h"

#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <vector>

// Internal to the mixer: one voice's state as the mixer sees it. Every field
// is guarded by the mixer's mutex. Positions are source frames at the
// mixer's rate (seconds × Mixer::kRate) and may be fractional at a rate
// other than 1.

// A piece of decoded (and stretched) sound: output frame i is the sound at
// source frame srcStart + i × step. An `end` chunk carries no sound: the file
// ends at srcStart.
struct MixChunk {
    uint64_t generation = 0;
    double srcStart = 0;
    double step = 1;
    std::vector<float> pcm; // interleaved stereo
    int64_t at = 0;         // frames already rendered
    bool end = false;
    int64_t frames() const { return int64_t(pcm.size() / 2); }
};

// A stretch of the mix that carried this voice: mix frames
// [mixStart, mixStart + frames) played source frames srcStart + i × step.
struct HeardSegment {
    int64_t mixStart = 0;
    int64_t frames = 0;
    double srcStart = 0;
    double step = 1;
    double srcEnd() const { return srcStart + double(frames) * step; }
};

struct MixVoice {
    // Chunks of older generations are stale (a seek or a new file came).
    uint64_t generation = 0;
    // A rate change in progress: chunks of this generation play on until
    // the new generation's sound reaches the same place, so the sound never
    // breaks. 0: none.
    uint64_t spliceFrom = 0;
    std::deque<MixChunk> queue;
    bool playing = false;
    bool ended = false;
    // No frame at or past this source frame is rendered.
    double fence = std::numeric_limits<double>::infinity();
    // The mix frame where the sound stopped at the fence; -1: it has not.
    int64_t fenceHitAt = -1;
    // Nothing of this voice is rendered before this mix frame.
    int64_t startAt = 0;
    // Seconds the worker took from a seek to its first sound, last time.
    double startLag = 0;
    float gain = 1;
    // The position while nothing of the current generation has been heard.
    double anchor = 0;
    // The source frame the next rendered frame will carry.
    double nextSrc = 0;
    std::deque<HeardSegment> heard;
    // Called under the mixer's lock, on the sink's thread, when the end of
    // the file has been rendered.
    std::function<void(uint64_t generation)> onEnd;

    // A sound begins only with this much decoded ahead (or all there is up
    // to its end or fence): a decoder slowed by a busy machine then delays
    // the start a little rather than break the first word off the rest.
    static constexpr int64_t kBeginFrames = 4800;

    // Whether `frames` frames of the current generation are decoded ahead,
    // or all there is up to the end of the file or the fence.
    bool hasDecoded(int64_t frames) const {
        int64_t n = 0;
        for (const MixChunk& c : queue) {
            if (c.generation != generation) continue;
            if (c.end) return true;
            n += c.frames() - c.at;
            if (n >= frames) return true;
            if (c.srcStart + double(c.frames()) * c.step >= fence) return true;
        }
        return frames <= 0 || nextSrc >= fence;
    }

    // Frames of the current generation waiting to be rendered.
    int64_t queuedFrames() const {
        int64_t n = 0;
        for (const MixChunk& c : queue)
            if (c.generation == generation) n += c.frames() - c.at;
        return n;
    }

    // The source position heard at mix frame `mixHeard`.
    double positionAt(int64_t mixHeard) const {
        for (auto it = heard.rbegin(); it != heard.rend(); ++it) {
            if (it->mixStart > mixHeard) continue;
            const int64_t in = std::min<int64_t>(mixHeard - it->mixStart, it->frames);
            return it->srcStart + double(in) * it->step;
        }
        return anchor;
    }

    // Starts over at `src` (a seek, a new file): nothing queued or heard.
    void restartAt(uint64_t gen, double src) {
        generation = gen;
        spliceFrom = 0;
        queue.clear();
        heard.clear();
        anchor = src;
        nextSrc = src;
        ended = false;
        fenceHitAt = -1;
        startAt = 0;
    }
};

class Mixer;

// A voice's decoding thread: the sound module's VoiceWorker once the module is
// loaded; what is asked of it before then is kept and handed over.
std::unique_ptr<VoiceDecoding> createVoiceDecoding(Mixer* mixer, MixVoice* voice,
                                                   std::function<void(uint64_t)> failed);
