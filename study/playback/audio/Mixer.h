#pragma once

#include "AudioEngine.h"
#include "FrameSink.h"

#include <QObject>

#include <memory>
#include <mutex>
#include <vector>

struct MixVoice;

// The program's one output stream. Every player is a voice of the mixer
// (createVoice()); the mixer adds the voices up into one sink. Nothing
// starts before the first file is opened. Widget-free; lives on the GUI
// thread, while render() runs on the sink's thread.
class Mixer : public QObject {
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

    // Starts the sink if it has not started yet.
    void start();
    bool started() const { return started_; }
    FrameSink* sink() const { return sink_.get(); }

    // Mixes the next `frames` frames into `out` (interleaved stereo). Called
    // by the sink, on its thread.
    void render(float* out, int frames);
    // Frames rendered so far.
    int64_t framesRendered() const;

    // Whether `voice` (one of this mixer's) has `frames` frames decoded ahead
    // of the mix, or the rest of its file. Tests wait for it before they pull.
    bool decodedAhead(const AudioEngine* voice, int64_t frames) const;

    // Called by a device sink (any thread) when there is no device or it
    // failed: outputUnavailable() is emitted once, on the mixer's thread.
    void reportOutputUnavailable();

signals:
    void outputUnavailable();

private:
    friend class MixerVoice;
    friend class VoiceWorker;
    void addVoice(MixVoice* v);
    void removeVoice(MixVoice* v);

    std::unique_ptr<FrameSink> sink_;
    bool started_ = false;
    std::atomic<bool> unavailableReported_{false};

    mutable std::mutex mutex_; // guards everything below and every MixVoice
    std::vector<MixVoice*> voices_;
    int64_t rendered_ = 0;
};
