/*
 * Plays one player's sound through the mixer as a single MixVoice: the GUI thread changes that
 * voice's state under the mixer's lock, a VoiceDecoding worker made at the first readable open()
 * fills its queue, and the mixer's render() plays it on the sink's thread. Each open, close, seek
 * and rate change raises generation_, so chunks, ends and failures of an older generation are
 * ignored. Ends and failures arrive from other threads as queued calls onto this object.
 * openGeneration_ counts opens and closes, so a delayed failure of an earlier open is dropped.
 * Positions are source frames at Mixer::kRate, turned into seconds at the interface.
 */
#include "MixVoice.h"
#include "Mixer.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include <cmath>
#include <limits>

// One player of the mixer. The GUI thread only sets state under the mixer's
// lock and hands commands to the voice's worker; it never waits for a file,
// a decoder or the device.
class MixerVoice : public AudioEngine {
public:
    // A rate change takes over this far (in time heard) after the sound
    // rendered last, time enough to decode and stretch up to there.
    static constexpr double kSpliceLeadSeconds = 0.15;

    MixerVoice(Mixer* mixer, QObject* parent) : AudioEngine(parent), mixer_(mixer) {
        // The generation is carried along so that ended() can ignore the end of a sound that a
        // later seek has already replaced.
        state_.onEnd = [this](uint64_t generation) {
            QMetaObject::invokeMethod(
                this, [this, generation] { ended(generation); }, Qt::QueuedConnection);
        };
        mixer_->addVoice(&state_);
    }

    ~MixerVoice() override {
        // The voice leaves the mix under the lock before the worker goes, so render() no longer
        // reads state_ once the voice is gone.
        mixer_->removeVoice(&state_);
        worker_.reset();
    }

    void open(const QString& path) override {
        ++openGeneration_;
        resetFileState();
        const QFileInfo info(path);
        // A bad path never reaches the worker. The failure is reported from the event loop, so
        // finished(true) is never emitted inside open() itself.
        if (path.isEmpty() || !info.isFile() || !info.isReadable()) {
            if (worker_) worker_->close();
            reportFailureLater();
            return;
        }
        mixer_->start();
        if (!worker_) {
            worker_ = createVoiceDecoding(mixer_, &state_, [this](uint64_t generation) {
                QMetaObject::invokeMethod(
                    this, [this, generation] { failed(generation); }, Qt::QueuedConnection);
            });
        }
        hasFile_ = true;
        // This is the generation that resetFileState() has just made. Ends and failures of earlier
        // generations belong to an earlier file.
        fileGeneration_ = generation_;
        worker_->open(info.absoluteFilePath(), generation_, 0, rate_);
    }

    void close() override {
        ++openGeneration_;
        resetFileState();
        if (worker_) worker_->close();
    }

    void play() override {
        if (!hasFile_) return;
        wantPlay_ = true;
        // At the end of the file, play() only records the wish. The next seek sets playing from
        // wantPlay_.
        if (atEnd_) return;
        std::lock_guard lock(mixer_->mutex_);
        state_.playing = true;
    }

    void playAfterFence(double seconds) override {
        if (!hasFile_) return;
        wantPlay_ = true;
        if (atEnd_) return;
        std::lock_guard lock(mixer_->mutex_);
        if (priorFenceHit_ >= 0)
            state_.startAt = priorFenceHit_ + std::llround(std::max(0.0, seconds) * Mixer::kRate);
        priorFenceHit_ = -1;
        state_.playing = true;
    }

    void pause() override {
        wantPlay_ = false;
        std::lock_guard lock(mixer_->mutex_);
        state_.playing = false;
    }

    void seek(double seconds) override {
        if (!hasFile_) return;
        if (seconds < 0) seconds = 0;
        atEnd_ = false;
        endReported_ = false;
        const double frame = seconds * Mixer::kRate;
        {
            std::lock_guard lock(mixer_->mutex_);
            // Kept before restartAt() sets fenceHitAt back to -1.
            priorFenceHit_ = state_.fenceHitAt;
            state_.restartAt(++generation_, frame);
            state_.fence = std::numeric_limits<double>::infinity();
            state_.playing = wantPlay_;
        }
        worker_->seek(generation_, frame, rate_);
    }

    double position() const override {
        if (!hasFile_) return 0;
        // framesHeard() is read before the mixer's lock is taken.
        const int64_t heard = mixer_->sink()->framesHeard();
        std::lock_guard lock(mixer_->mutex_);
        return state_.positionAt(heard) / Mixer::kRate;
    }

    bool decodedAhead(int64_t frames) const {
        std::lock_guard lock(mixer_->mutex_);
        if (state_.ended) return true;
        // A sound that has not begun waits for its first stretch.
        if (state_.heard.empty()) frames = std::max(frames, MixVoice::kBeginFrames);
        return state_.hasDecoded(frames);
    }

    bool isPlaying() const override { return hasFile_ && wantPlay_ && !atEnd_; }
    bool hasFile() const override { return hasFile_; }

    void setRate(double rate) override {
        // A rate at or below zero, or the same rate again, changes nothing.
        if (rate <= 0 || rate == rate_) return;
        const double old = rate_;
        rate_ = rate;
        if (!hasFile_ || atEnd_) return; // the next seek plays at the new rate
        std::unique_lock lock(mixer_->mutex_);
        if (state_.playing && state_.queuedFrames() > 0) {
            // Playing: the sound at the old rate goes on until the new
            // rate's sound has reached the same place, then takes over.
            const double from = state_.nextSrc + kSpliceLeadSeconds * old * Mixer::kRate;
            // During a splice already under way, the generation still sounding stays the one to
            // splice from. Chunks of the generation in between are dropped by render().
            if (state_.spliceFrom == 0) state_.spliceFrom = state_.generation;
            state_.generation = ++generation_;
            const double fence = state_.fence;
            // The lock is released before the worker is called.
            lock.unlock();
            worker_->seek(generation_, from, rate_, fence, true);
            return;
        }
        lock.unlock();
        // When paused or with nothing queued there is no sound to bridge, so decoding restarts at
        // the heard position.
        restartHere();
    }

    void setVolume(int volume) override {
        // The same loudness curve as the player before: cubic in the setting.
        const double v = std::clamp(volume, 0, 100) / 100.0;
        std::lock_guard lock(mixer_->mutex_);
        // Example: volume 50 gives a gain of 0.5³ = 0.125.
        state_.gain = float(v * v * v);
    }

    void setEndFence(double seconds) override {
        {
            std::lock_guard lock(mixer_->mutex_);
            state_.fence = seconds * Mixer::kRate;
            state_.fenceHitAt = -1;
        }
        if (worker_) worker_->setFence(generation_, seconds * Mixer::kRate);
    }

    double sinceFenceHeard() const override {
        const int64_t heard = mixer_->sink()->framesHeard();
        std::lock_guard lock(mixer_->mutex_);
        if (state_.fenceHitAt < 0) return -1;
        // The fence was rendered but has not been heard yet.
        if (heard < state_.fenceHitAt) return 0;
        return double(heard - state_.fenceHitAt) / Mixer::kRate;
    }

    double startDelay() const override {
        if (!mixer_->started()) return 0;
        const int64_t heard = mixer_->sink()->framesHeard();
        std::lock_guard lock(mixer_->mutex_);
        // Frames rendered but not yet heard are still in the sink's buffer.
        const int64_t held = std::max<int64_t>(0, mixer_->rendered_ - heard);
        return double(held) / Mixer::kRate + state_.startLag;
    }

private:
    // Decodes again from the position heard now, at the current rate,
    // keeping the fence and whether it plays.
    void restartHere() {
        const int64_t heard = mixer_->sink()->framesHeard();
        double from = 0;
        double fence = 0;
        {
            std::lock_guard lock(mixer_->mutex_);
            from = state_.positionAt(heard);
            fence = state_.fence;
            state_.restartAt(++generation_, from);
            // A voice at the end stays ended and is not sent to the worker, so decodedAhead()
            // reports it as ready.
            state_.ended = atEnd_;
        }
        if (!atEnd_) worker_->seek(generation_, from, rate_, fence, true);
    }

    void ended(uint64_t generation) {
        if (!hasFile_ || generation < fileGeneration_ || generation != generation_) return;
        atEnd_ = true;
        wantPlay_ = false;
        if (endReported_) return;
        endReported_ = true;
        emit finished(false);
    }

    void failed(uint64_t generation) {
        // Unlike ended(), any generation of the current file counts, not only the latest.
        if (!hasFile_ || generation < fileGeneration_) return;
        resetFileState();
        emit finished(true);
    }

    void reportFailureLater() {
        const quint64 expected = openGeneration_;
        QPointer<MixerVoice> self(this);
        QTimer::singleShot(0, this, [self, expected] {
            // A later open or close has raised openGeneration_, so this report is stale.
            if (self && self->openGeneration_ == expected) emit self->finished(true);
        });
    }

    void resetFileState() {
        hasFile_ = false;
        wantPlay_ = false;
        atEnd_ = false;
        endReported_ = false;
        std::lock_guard lock(mixer_->mutex_);
        // The new generation makes anything still queued for the old file stale.
        state_.restartAt(++generation_, 0);
        state_.playing = false;
        state_.fence = std::numeric_limits<double>::infinity();
    }

    Mixer* mixer_;
    MixVoice state_;
    std::unique_ptr<VoiceDecoding> worker_;
    bool hasFile_ = false;
    bool wantPlay_ = false;
    bool atEnd_ = false;
    bool endReported_ = false;
    double rate_ = 1.0;
    uint64_t generation_ = 0;
    uint64_t fileGeneration_ = 0;
    // Where the sound stopped at the fence before the last seek, in mix
    // frames; -1: it had not.
    int64_t priorFenceHit_ = -1;
    quint64 openGeneration_ = 0;
};

std::unique_ptr<AudioEngine> Mixer::createVoice(QObject* parent) {
    return std::make_unique<MixerVoice>(this, parent);
}

bool Mixer::decodedAhead(const AudioEngine* voice, int64_t frames) const {
    const auto* v = dynamic_cast<const MixerVoice*>(voice);
    // A voice that is not a MixerVoice counts as not decoded ahead.
    return v && v->decodedAhead(frames);
}
