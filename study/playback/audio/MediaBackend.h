#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

class FrameSink;
class Mixer;
struct MixVoice;
struct ImportRequest;
struct ImportResult;

// Everything that needs the heavy media libraries (FFmpeg, Rubber Band,
// Qt Multimedia, espeak-ng, LAME) lives in the sound module, a shared object
// beside the executables that is loaded once the window is on the screen
// (MediaLibrary). Loading those libraries with the program would cost the
// window most of its start-up time.
//
// The module and the program meet only through the abstract classes below:
// virtual functions, and inline code of the program's headers. The module
// never calls a function of the executable by name (the executable exports
// none); what it needs of the program (Mixer::render,
// Mixer::reportOutputUnavailable) is virtual. Both sides are built together
// from one tree; kVersion guards against a stale module file.

// One voice's decoding (and stretching) thread; see VoiceWorker.
class VoiceDecoding {
public:
    virtual ~VoiceDecoding() = default;
    virtual void open(const QString& path, uint64_t generation, double fromFrame, double rate) = 0;
    // `fence`: the source frame this generation's sound stops at;
    // `midSound`: it continues a sound heard up to `fromFrame`.
    virtual void seek(uint64_t generation, double fromFrame, double rate,
                      double fence = std::numeric_limits<double>::infinity(),
                      bool midSound = false) = 0;
    // The end fence for `generation`, set right after its seek.
    virtual void setFence(uint64_t generation, double fence) = 0;
    virtual void close() = 0;
};

// The default microphone (16-bit signed PCM). Used on the GUI thread only:
// Qt Multimedia answers device questions there. See VoiceSource for the
// meaning of each call.
class Microphone {
public:
    virtual ~Microphone() = default;
    virtual bool available() = 0;
    virtual bool start() = 0;
    virtual QByteArray readAll() = 0;
    virtual void stop() = 0;
    virtual int sampleRate() = 0;
    virtual int channels() = 0;
    virtual qint64 capturedUSecs() const = 0;
};

// Speech for a word. One per thread: the engine keeps global state.
class SpeechVoice {
public:
    virtual ~SpeechVoice() = default;
    // Starts the engine (loads its voice) if it has not started yet.
    virtual bool prepare() = 0;
    // Writes the spoken `text` as a WAVE file at `path`, replacing it
    // atomically; false on failure.
    virtual bool synthesise(const QString& text, const QString& path) = 0;
};

class MediaBackend {
public:
    static constexpr int kVersion = 2;

    virtual ~MediaBackend() = default;

    // A decoding thread feeding `voice` of `mixer`; `failed` is called on
    // that thread when a file cannot be opened or holds no sound.
    virtual std::unique_ptr<VoiceDecoding>
    createVoiceWorker(Mixer* mixer, MixVoice* voice, std::function<void(uint64_t)> failed) = 0;
    // The sound device; falls back to a clock (and tells the mixer) without
    // one. Made and started on the GUI thread.
    virtual std::unique_ptr<FrameSink> createDeviceSink() = 0;
    virtual std::unique_ptr<Microphone> createMicrophone() = 0;
    virtual std::unique_ptr<SpeechVoice> createSpeech() = 0;
    // A recording with its text becomes a lesson (importLesson); any thread.
    virtual ImportResult runImport(const ImportRequest& request,
                                   const std::function<void(const QString&, double)>& progress,
                                   const std::atomic<bool>* cancel) = 0;
};

// The module's one entry point: its backend, or null when it was built for
// another version of the program.
#define SPOKEN_MEDIA_ENTRY "spoken_media_backend"
extern "C" {
using MediaBackendEntry = MediaBackend* (*)(int version);
}
