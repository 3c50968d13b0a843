// The sound module's backend: what the program asks of FFmpeg, Rubber Band,
// Qt Multimedia, espeak-ng and LAME goes through here.
#include "SoundModule.h"

#include "FrameSink.h"
#include "LessonImport.h"
#include "VoiceWorker.h"

// These factories are defined in the module's output, microphone and speech files, each returning
// a new object per call.
std::unique_ptr<FrameSink> createSoundDeviceSink();
std::unique_ptr<Microphone> createDeviceMicrophone();
std::unique_ptr<SpeechVoice> createEspeakSpeech();

namespace {

// Forwards each MediaBackend request to the module's own implementations; it keeps no state, so
// one instance serves every caller.
class SoundModule : public MediaBackend {
public:
    std::unique_ptr<VoiceDecoding>
    createVoiceWorker(Mixer* mixer, MixVoice* voice,
                      std::function<void(uint64_t)> failed) override {
        return std::make_unique<VoiceWorker>(mixer, voice, std::move(failed));
    }

    std::unique_ptr<FrameSink> createDeviceSink() override { return createSoundDeviceSink(); }

    std::unique_ptr<Microphone> createMicrophone() override { return createDeviceMicrophone(); }

    std::unique_ptr<SpeechVoice> createSpeech() override { return createEspeakSpeech(); }

    ImportResult runImport(const ImportRequest& request,
                           const std::function<void(const QString&, double)>& progress,
                           const std::atomic<bool>* cancel) override {
        return importLesson(request, progress, cancel);
    }
};

} // namespace

MediaBackend* soundModule() {
    // A function-local static is built once, on the first call, and lives until exit, so the
    // exported entry point and linked tests get the same object.
    static SoundModule module;
    return &module;
}
