#include "VoiceWorker.h"

#include "AudioDecoder.h"
#include "MixVoice.h"
#include "Mixer.h"

#include <rubberband/RubberBandStretcher.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {
constexpr int kChunkFrames = 1024;
// The stretcher's sound swells in over its first ~10 ms: it is started this
// much earlier, on silence (the sound before a sentence's Start is not the
// sentence's), and what it gives for that silence is dropped.
constexpr double kStretchPrerollSeconds = 0.1;
} // namespace

VoiceWorker::VoiceWorker(Mixer* mixer, MixVoice* voice, std::function<void(uint64_t)> failed)
    : mixer_(mixer), voice_(voice), failed_(std::move(failed)), thread_([this] { run(); }) {}

VoiceWorker::~VoiceWorker() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void VoiceWorker::open(const QString& path, uint64_t generation, double fromFrame, double rate) {
    Command c;
    c.open = c.seek = true;
    c.path = path;
    c.generation = generation;
    c.from = fromFrame;
    c.rate = rate;
    c.postedAt = std::chrono::steady_clock::now();
    post(c);
}

void VoiceWorker::setFence(uint64_t generation, double fence) {
    std::unique_lock lock(mutex_);
    if (hasPending_) {
        // The seek it belongs to has not been taken up yet.
        if (pending_.generation == generation) pending_.fence = fence;
        return;
    }
    pending_ = Command{};
    pending_.fenceOnly = true;
    pending_.generation = generation;
    pending_.fence = fence;
    hasPending_ = true;
    lock.unlock();
    wake_.notify_one();
}

void VoiceWorker::seek(uint64_t generation, double fromFrame, double rate, double fence,
                       bool midSound) {
    std::unique_lock lock(mutex_);
    Command c = hasPending_ && !pending_.fenceOnly ? pending_ : Command{};
    c.seek = true;
    c.fence = fence;
    c.midSound = midSound;
    c.generation = generation;
    c.from = fromFrame;
    c.rate = rate;
    c.postedAt = std::chrono::steady_clock::now();
    pending_ = c;
    hasPending_ = true;
    lock.unlock();
    wake_.notify_one();
}

void VoiceWorker::close() {
    Command c;
    c.close = true;
    post(c);
}

void VoiceWorker::post(const Command& c) {
    {
        std::lock_guard lock(mutex_);
        pending_ = c;
        hasPending_ = true;
    }
    wake_.notify_one();
}

void VoiceWorker::run() {
    using RubberBand::RubberBandStretcher;
    // Ahead of ordinary work where the system allows it (quietly refused
    // otherwise): the queue must not run dry on a busy machine.
    setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), -10);
    AudioDecoder decoder(Mixer::kRate);
    std::unique_ptr<RubberBandStretcher> stretcher;
    const int64_t ahead = int64_t(kAheadSeconds * Mixer::kRate);

    bool active = false;
    uint64_t generation = 0;
    double rate = 1;
    double segmentStart = 0;  // source frame of the first stretched frame
    int64_t stretchedOut = 0; // stretched frames handed on since the seek
    size_t dropOut = 0;       // the stretcher's start delay still to drop
    bool inputDone = false;
    bool fenced = false; // the input stopped at the fence, not the file's end
    double fence = std::numeric_limits<double>::infinity();
    double endSrc = 0;
    double dropUntil = 0; // stretched frames for source frames before this go
    std::vector<float> buffer(size_t(kChunkFrames) * 2);
    std::vector<float> planes[2];
    for (auto& p : planes)
        p.resize(kChunkFrames);

    auto queued = [&] {
        std::lock_guard lock(mixer_->mutex_);
        return voice_->generation == generation ? voice_->queuedFrames() : ahead;
    };
    // When the sound of the last seek was asked for: the time until enough
    // of it is decoded to begin tells the voice how long a start takes.
    std::chrono::steady_clock::time_point askedAt{};
    bool firstChunk = false;
    auto push = [&](MixChunk chunk) {
        std::lock_guard lock(mixer_->mutex_);
        if (voice_->generation == chunk.generation || voice_->spliceFrom == chunk.generation) {
            voice_->queue.push_back(std::move(chunk));
            // The sound can begin once this much is there.
            if (firstChunk && voice_->hasDecoded(MixVoice::kBeginFrames)) {
                firstChunk = false;
                voice_->startLag =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - askedAt)
                        .count();
            }
        }
    };
    auto finish = [&] {
        active = false;
        const double endAt = rate == 1.0 ? double(decoder.position()) : endSrc;
        if (decoder.framesDecoded() == 0) {
            // Nothing decoded yet: a seek past the end of a good file, or a
            // file without sound. The start of the file tells which.
            std::vector<float> probe(2048);
            if (!decoder.seek(0) || decoder.read(probe.data(), 1024) == 0) {
                failed_(generation);
                return;
            }
        }
        MixChunk end;
        end.generation = generation;
        end.end = true;
        end.srcStart = endAt;
        push(std::move(end));
    };

    for (;;) {
        const bool full = active && queued() >= ahead;
        Command c;
        bool has = false;
        {
            std::unique_lock lock(mutex_);
            auto ready = [&] { return quit_ || hasPending_; };
            if (!active)
                wake_.wait(lock, ready);
            else if (full)
                wake_.wait_for(lock, std::chrono::milliseconds(15), ready);
            if (quit_) return;
            if (hasPending_) {
                c = pending_;
                has = true;
                hasPending_ = false;
            }
        }
        if (has) {
            if (c.fenceOnly) {
                if (c.generation == generation) fence = c.fence;
                continue;
            }
            if (c.close) {
                decoder.close();
                active = false;
                continue;
            }
            if (c.open && !decoder.open(c.path)) {
                active = false;
                failed_(c.generation);
                continue;
            }
            if (c.seek) {
                if (!decoder.isOpen()) {
                    active = false;
                    continue;
                }
                generation = c.generation;
                askedAt = c.postedAt;
                firstChunk = true;
                rate = c.rate > 0 ? c.rate : 1.0;
                fence = c.fence;
                const double preroll =
                    rate == 1.0 ? 0.0 : std::round(kStretchPrerollSeconds * Mixer::kRate);
                const double soundBefore = c.midSound ? std::min(c.from, preroll) : 0.0;
                const double silenceBefore = preroll - soundBefore;
                decoder.seek(std::llround(c.from - soundBefore));
                segmentStart = double(decoder.position()) - silenceBefore;
                dropUntil = c.from;
                stretchedOut = 0;
                inputDone = false;
                fenced = false;
                if (rate != 1.0) {
                    const auto options = RubberBandStretcher::OptionProcessRealTime |
                                         RubberBandStretcher::OptionEngineFiner |
                                         RubberBandStretcher::OptionChannelsTogether;
                    if (!stretcher)
                        stretcher = std::make_unique<RubberBandStretcher>(size_t(Mixer::kRate), 2,
                                                                          options, 1.0 / rate);
                    else
                        stretcher->reset();
                    stretcher->setTimeRatio(1.0 / rate);
                    // Padding in front and dropping the start delay make the
                    // first stretched frame the sound at the seek target.
                    size_t pad = stretcher->getPreferredStartPad() + size_t(silenceBefore);
                    std::fill(planes[0].begin(), planes[0].end(), 0.0f);
                    std::fill(planes[1].begin(), planes[1].end(), 0.0f);
                    while (pad > 0) {
                        const size_t n = std::min<size_t>(pad, kChunkFrames);
                        const float* in[2] = {planes[0].data(), planes[1].data()};
                        stretcher->process(in, n, false);
                        pad -= n;
                    }
                    dropOut = stretcher->getStartDelay();
                }
                active = true;
            }
            continue; // look at the queue again before producing
        }
        if (!active || full) continue;

        if (rate == 1.0) {
            MixChunk chunk;
            chunk.generation = generation;
            chunk.srcStart = double(decoder.position());
            const int n = decoder.read(buffer.data(), kChunkFrames);
            if (n > 0) {
                chunk.pcm.assign(buffer.begin(), buffer.begin() + n * 2);
                push(std::move(chunk));
            }
            if (n < kChunkFrames) finish();
            continue;
        }

        while (stretcher->available() < kChunkFrames && !inputDone) {
            size_t need = stretcher->getSamplesRequired();
            if (need == 0 || need > size_t(kChunkFrames)) need = kChunkFrames;
            const double toFence = std::ceil(fence - double(decoder.position()));
            if (toFence < double(need)) {
                need = size_t(std::max(0.0, toFence));
                fenced = true;
            }
            const int n = need > 0 ? decoder.read(buffer.data(), int(need)) : 0;
            for (int i = 0; i < n; ++i) {
                planes[0][size_t(i)] = buffer[size_t(i) * 2];
                planes[1][size_t(i)] = buffer[size_t(i) * 2 + 1];
            }
            const float* in[2] = {planes[0].data(), planes[1].data()};
            const bool last = n < int(need) || fenced;
            if (n < int(need)) fenced = false; // the file ended first
            stretcher->process(in, size_t(n), last);
            if (last) {
                inputDone = true;
                endSrc = double(decoder.position());
            }
        }
        const int available = stretcher->available();
        if (available <= 0) {
            // At the fence nothing more is wanted until the next seek.
            if (inputDone && fenced)
                active = false;
            else if (inputDone)
                finish();
            continue;
        }
        const size_t n = std::min<size_t>(size_t(available), kChunkFrames);
        float* out[2] = {planes[0].data(), planes[1].data()};
        const size_t got = stretcher->retrieve(out, n);
        size_t from = 0;
        if (dropOut > 0) {
            from = std::min(dropOut, got);
            dropOut -= from;
        }
        // The preroll before the target.
        while (from < got && segmentStart + double(stretchedOut) * rate < dropUntil - rate / 2) {
            ++from;
            ++stretchedOut;
        }
        if (got > from) {
            MixChunk chunk;
            chunk.generation = generation;
            chunk.step = rate;
            chunk.srcStart = segmentStart + double(stretchedOut) * rate;
            chunk.pcm.resize((got - from) * 2);
            for (size_t i = from; i < got; ++i) {
                chunk.pcm[(i - from) * 2] = planes[0][i];
                chunk.pcm[(i - from) * 2 + 1] = planes[1][i];
            }
            stretchedOut += int64_t(got - from);
            push(std::move(chunk));
        }
    }
}
