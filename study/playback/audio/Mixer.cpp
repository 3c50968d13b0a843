#include "Mixer.h"

#include "MixVoice.h"

#include <QEvent>
#include <QMetaObject>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace {

void addSegment(MixVoice& v, int64_t mixStart, int64_t frames, double srcStart, double step) {
    if (!v.heard.empty()) {
        HeardSegment& last = v.heard.back();
        // One stretch of continuous sound stays one segment.
        if (last.mixStart + last.frames == mixStart && last.step == step &&
            std::abs(last.srcEnd() - srcStart) < 1e-6) {
            last.frames += frames;
            return;
        }
    }
    v.heard.push_back({mixStart, frames, srcStart, step});
}

// Drops the new generation's frames that lie before `src`, so that it takes
// over exactly where the old one is. True when it can take over now.
bool trimNewBefore(MixVoice& v, double src) {
    for (auto it = v.queue.begin(); it != v.queue.end();) {
        if (it->generation != v.generation) {
            ++it;
            continue;
        }
        if (it->end) return true;
        const double first = it->srcStart + double(it->at) * it->step;
        if (first + it->step / 2 >= src) return first <= src + v.queue.front().step;
        const int64_t skip = int64_t(std::ceil((src - first) / it->step - 0.5));
        if (skip >= it->frames() - it->at) {
            it = v.queue.erase(it);
            continue;
        }
        it->at += std::max<int64_t>(skip, 1);
    }
    return false;
}

// Renders one voice into `out`, adding to what is there. Returns the frames
// the voice should have played but had nothing decoded for.
int64_t renderVoice(MixVoice& v, float* out, int frames, int64_t mixBase) {
    int done = 0;
    while (done < frames && v.playing) {
        if (v.nextSrc >= v.fence && v.spliceFrom == 0) {
            if (v.fenceHitAt < 0) v.fenceHitAt = mixBase + done;
            return 0;
        }
        if (mixBase + done < v.startAt) { // a pause still to be heard out
            done += int(std::min<int64_t>(frames - done, v.startAt - (mixBase + done)));
            continue;
        }
        if (v.heard.empty() && v.spliceFrom == 0 && !v.hasDecoded(MixVoice::kBeginFrames))
            return frames - done; // not decoded far enough yet: silence
        while (!v.queue.empty() && v.queue.front().generation != v.generation &&
               v.queue.front().generation != v.spliceFrom)
            v.queue.pop_front();
        if (v.queue.empty()) return frames - done; // not decoded yet: silence
        MixChunk* c = &v.queue.front();
        int64_t limit = frames - done;
        if (v.spliceFrom != 0 && c->generation == v.spliceFrom) {
            const double here = c->srcStart + double(c->at) * c->step;
            const bool hasNew = std::any_of(v.queue.begin(), v.queue.end(), [&](const MixChunk& x) {
                return x.generation == v.generation;
            });
            if (hasNew && trimNewBefore(v, here)) {
                while (!v.queue.empty() && v.queue.front().generation != v.generation)
                    v.queue.pop_front();
                v.spliceFrom = 0;
                continue;
            }
            if (hasNew) {
                // Play the old sound up to where the new one begins.
                for (const MixChunk& x : v.queue) {
                    if (x.generation != v.generation) continue;
                    const double start = x.srcStart + double(x.at) * x.step;
                    limit = std::min<int64_t>(
                        limit, std::max<int64_t>(1, int64_t(std::ceil((start - here) / c->step))));
                    break;
                }
            }
        }
        if (c->end) {
            v.ended = true;
            v.playing = false;
            if (v.heard.empty()) v.anchor = c->srcStart;
            v.nextSrc = c->srcStart;
            const uint64_t gen = c->generation;
            v.queue.pop_front();
            if (v.onEnd) v.onEnd(gen);
            return 0;
        }
        const double src = c->srcStart + double(c->at) * c->step;
        if (src >= v.fence) { // the sentence's End: silence from here
            if (v.fenceHitAt < 0) v.fenceHitAt = mixBase + done;
            return 0;
        }
        const int64_t toFence =
            std::isinf(v.fence) ? limit : int64_t(std::ceil((v.fence - src) / c->step));
        const int64_t n = std::min({limit, c->frames() - c->at, toFence});
        const float* in = c->pcm.data() + c->at * 2;
        float* dst = out + size_t(done) * 2;
        const float g = v.gain;
        for (int64_t i = 0; i < n * 2; ++i)
            dst[i] += in[i] * g;
        addSegment(v, mixBase + done, n, src, c->step);
        c->at += n;
        done += int(n);
        v.nextSrc = src + double(n) * c->step;
        if (c->at >= c->frames()) v.queue.pop_front();
    }
    return 0;
}

} // namespace

Mixer::Mixer(Output output, QObject* parent)
    : Mixer(output == Output::Device ? createDeviceSink() : createClockSink(), parent) {}

Mixer::Mixer(std::unique_ptr<FrameSink> sink, QObject* parent)
    : QObject(parent), sink_(std::move(sink)) {}

Mixer::~Mixer() {
    // The sink's thread stops before the voices' state goes.
    sink_.reset();
}

void Mixer::start() {
    if (started_ || heldFor_) return;
    started_ = true;
    sink_->start(this);
}

void Mixer::startAfterShown(QObject* window) {
    if (started_ || heldFor_ || !window) return;
    heldFor_ = window;
    window->installEventFilter(this);
    // A window that goes before it is painted holds nothing back any more:
    // the next file opened starts the output.
    connect(window, &QObject::destroyed, this, [this] { heldFor_ = nullptr; });
}

bool Mixer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == heldFor_ && event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        disconnect(watched, &QObject::destroyed, this, nullptr);
        // After this paint has reached the screen, not in the middle of it.
        QTimer::singleShot(0, this, [this] {
            heldFor_ = nullptr;
            start();
        });
    }
    return QObject::eventFilter(watched, event);
}

void Mixer::render(float* out, int frames) {
    std::memset(out, 0, size_t(frames) * kChannels * sizeof(float));
    std::lock_guard lock(mutex_);
    const int64_t heard = sink_ ? sink_->framesHeard() : rendered_;
    for (MixVoice* v : voices_) {
        if (const int64_t starved = renderVoice(*v, out, frames, rendered_))
            starvedFrames += starved;
        // What has been heard long ago is forgotten; the last stretch stays.
        while (v->heard.size() > 1 && v->heard[1].mixStart <= heard)
            v->heard.pop_front();
    }
    rendered_ += frames;
}

int64_t Mixer::framesRendered() const {
    std::lock_guard lock(mutex_);
    return rendered_;
}

QString Mixer::unavailableTitle() {
    return QStringLiteral("提示");
}

QString Mixer::unavailableText() {
    return QStringLiteral("没有可用的声音设备，声音将无法播放。");
}

void Mixer::reportOutputUnavailable() {
    if (unavailableReported_.exchange(true)) return;
    QMetaObject::invokeMethod(
        this, [this] { emit outputUnavailable(); }, Qt::QueuedConnection);
}

void Mixer::addVoice(MixVoice* v) {
    std::lock_guard lock(mutex_);
    voices_.push_back(v);
}

void Mixer::removeVoice(MixVoice* v) {
    std::lock_guard lock(mutex_);
    voices_.erase(std::remove(voices_.begin(), voices_.end(), v), voices_.end());
}

void ManualFrameSink::start(Mixer* mixer) {
    mixer_ = mixer;
    if (failsToStart_) mixer->reportOutputUnavailable();
}

std::vector<float> ManualFrameSink::pull(int frames) {
    std::vector<float> out(size_t(frames) * Mixer::kChannels);
    if (mixer_) mixer_->render(out.data(), frames);
    pulled_ += frames;
    return out;
}
