#pragma once

#include "MediaBackend.h"

#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>

class Mixer;
struct MixVoice;

// Decodes (and stretches, at a rate other than 1) one voice's file on a
// thread of its own, into the voice's queue in the mixer, at most a few
// seconds ahead of what has been rendered. Commands return at once; each
// carries the generation its sound is tagged with, so sound for an older
// seek never plays.
class VoiceWorker : public VoiceDecoding {
public:
    // How far ahead of the mix the worker decodes.
    static constexpr double kAheadSeconds = 2.0;

    // `failed` is called on the worker's thread when the file cannot be
    // opened or holds no sound (with the generation of the command).
    VoiceWorker(Mixer* mixer, MixVoice* voice, std::function<void(uint64_t)> failed);
    ~VoiceWorker() override;

    void open(const QString& path, uint64_t generation, double fromFrame, double rate) override;
    // A seek to a sentence starts the stretcher on silence, so nothing
    // before Start is heard; a rate change (`midSound`) starts it on the
    // sound before, so the sound goes on unbroken.
    void seek(uint64_t generation, double fromFrame, double rate,
              double fence = std::numeric_limits<double>::infinity(),
              bool midSound = false) override;
    // The stretcher is given nothing at or past the fence, so at a rate
    // other than 1 no sound of the next sentence is smeared into the end of
    // this one.
    void setFence(uint64_t generation, double fence) override;
    void close() override;

private:
    struct Command {
        bool close = false;
        bool open = false;
        bool seek = false;
        bool fenceOnly = false;
        bool midSound = false;
        double fence = std::numeric_limits<double>::infinity();
        QString path;
        uint64_t generation = 0;
        double from = 0;
        double rate = 1;
        std::chrono::steady_clock::time_point postedAt;
    };
    void run();
    void post(const Command& c);

    Mixer* mixer_;
    MixVoice* voice_;
    std::function<void(uint64_t)> failed_;
    std::mutex mutex_;
    std::condition_variable wake_;
    Command pending_;
    bool hasPending_ = false;
    bool quit_ = false;
    std::thread thread_;
};
