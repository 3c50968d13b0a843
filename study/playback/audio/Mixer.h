#pragma once

#include "AudioEngine.h"
#include "FrameSink.h"

#include <QObject>

#include <atomic>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <vector>

struct MixVoice;

// A mutex with priority inheritance. The output thread runs at real-time
// priority where the system allows it; with a plain mutex it could wait for
// an ordinary thread (the GUI, a decoder) that was preempted while holding
// the lock, and the device would run dry meanwhile.
class PiMutex {
public:
    PiMutex() {
        pthread_mutexattr_t attr;
        pthread_mutexattr_init(&attr);
        pthread_mutexattr_setprotocol(&attr, PTHREAD_PRIO_INHERIT);
        pthread_mutex_init(&mutex_, &attr);
        pthread_mutexattr_destroy(&attr);
    }
    ~PiMutex() { pthread_mutex_destroy(&mutex_); }
    PiMutex(const PiMutex&) = delete;
    PiMutex& operator=(const PiMutex&) = delete;
    void lock() { pthread_mutex_lock(&mutex_); }
    void unlock() { pthread_mutex_unlock(&mutex_); }
    bool try_lock() { return pthread_mutex_trylock(&mutex_) == 0; }

private:
    pthread_mutex_t mutex_;
};

// The program's one output stream. Every player is a voice of the mixer
// (createVoice()); the mixer adds the voices up into one sink. Nothing
// starts before the first file is opened. Widget-free; lives on the GUI
// thread, while render() runs on the sink's thread.
class Mixer : public QObject, public MixSource {
    Q_OBJECT
public:
    static constexpr int kRate = 48000;
    static constexpr int kChannels = 2;

    enum class Output { Device, None };
    explicit Mixer(Output output = Output::Device, QObject* parent = nullptr);
    // With a sink of the caller's (tests: ManualFrameSink). The mixer owns it.
    explicit Mixer(std::unique_ptr<FrameSink> sink, QObject* parent = nullptr);
    ~Mixer() override;

    // A player that plays through this mixer. The mixer must outlive it.
    std::unique_ptr<AudioEngine> createVoice(QObject* parent = nullptr);

    // Starts the sink if it has not started yet (and is not held back).
    void start();
    // Holds the output back until `window` has been painted for the first
    // time, and starts it then, whether a sound has been asked for or not.
    // Start-up thus never waits for the sound device, and the device is
    // open by the time the learner can ask for a sound. Voices opened
    // meanwhile decode ahead; one that plays meanwhile waits at its place.
    void startAfterShown(QObject* window);
    bool started() const { return started_; }
    FrameSink* sink() const { return sink_.get(); }

    // Mixes the next `frames` frames into `out` (interleaved stereo). Called
    // by the sink, on its thread.
    void render(float* out, int frames) override;
    // Frames rendered so far.
    int64_t framesRendered() const;

    // Whether `voice` (one of this mixer's) has `frames` frames decoded ahead
    // of the mix, or the rest of its file. Tests wait for it before they pull.
    bool decodedAhead(const AudioEngine* voice, int64_t frames) const;

    // Called by a device sink (any thread) when there is no device or it
    // failed: outputUnavailable() is emitted once, on the mixer's thread.
    void reportOutputUnavailable() override;
    // What a program tells the learner, once, on outputUnavailable(). The
    // sound goes on into a clock meanwhile, so nothing else changes.
    static QString unavailableTitle();
    static QString unavailableText();

    // What went wrong on the way to the device, for the bench: frames a
    // playing voice had nothing decoded for, and the times the device's
    // buffer was found empty when fed.
    std::atomic<int64_t> starvedFrames{0};
    std::atomic<int64_t> deviceRanDry{0};

signals:
    void outputUnavailable();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class MixerVoice;
    friend class VoiceWorker;
    void addVoice(MixVoice* v);
    void removeVoice(MixVoice* v);

    std::unique_ptr<FrameSink> sink_;
    bool started_ = false;
    QObject* heldFor_ = nullptr; // the window the output waits for
    std::atomic<bool> unavailableReported_{false};

    mutable PiMutex mutex_; // guards everything below and every MixVoice
    std::vector<MixVoice*> voices_;
    int64_t rendered_ = 0;
};
