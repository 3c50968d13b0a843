#pragma once

#include <QObject>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class Mixer;

// What a sink asks of the mixer. Virtual, so that a sink built into the
// sound module reaches the program's mixer through the object alone.
class MixSource {
public:
    // Mixes the next `frames` frames into `out` (interleaved stereo). Called
    // by the sink, on its thread.
    virtual void render(float* out, int frames) = 0;
    // There is no device, or it failed: the mixer tells the program once.
    virtual void reportOutputUnavailable() = 0;

protected:
    ~MixSource() = default;
};

// Where the mix goes. A sink pulls frames from the mixer (Mixer::render) on a
// thread of its own and tells how much of what it pulled has been heard.
class FrameSink {
public:
    virtual ~FrameSink() = default;
    // Begins pulling; returns at once. Called once, on the mixer's thread.
    virtual void start(Mixer* mixer) = 0;
    // Frames of the mix heard so far; any thread.
    virtual int64_t framesHeard() const = 0;
};

// The sound device through one QAudioSink, kept open for the whole run. With
// no device, or one that fails or disappears, or without the sound module,
// the mix goes on into a clock (the mixer is told once). The device is opened
// by the sound module once it has been loaded; until then nothing is heard
// and positions stay where they were asked to be.
std::unique_ptr<FrameSink> createDeviceSink();

// A clock that pulls frames at the mixer's rate into nothing.
std::unique_ptr<FrameSink> createClockSink();

// A sink that pulls only when told: tests render the mix frame by frame.
class ManualFrameSink : public FrameSink {
public:
    void start(Mixer* mixer) override;
    int64_t framesHeard() const override { return pulled_ - held_; }
    // Renders `frames` frames of the mix (interleaved stereo).
    std::vector<float> pull(int frames);
    // How many of the pulled frames the "device" still holds (not heard).
    void setHeld(int64_t frames) { held_ = frames; }
    bool started() const { return mixer_ != nullptr; }
    // Behaves as a device that fails to start: the mixer is told, and the
    // test goes on pulling as the clock would.
    void setFailsToStart(bool fails) { failsToStart_ = fails; }

private:
    bool failsToStart_ = false;
    Mixer* mixer_ = nullptr;
    int64_t pulled_ = 0;
    int64_t held_ = 0;
};
