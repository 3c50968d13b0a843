#pragma once

#include <QObject>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class Mixer;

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

// The sound device through one QAudioSink in pull mode, kept open for the
// whole run. With no device, or one that fails or disappears, the mix goes
// on into a clock (the mixer is told once).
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
