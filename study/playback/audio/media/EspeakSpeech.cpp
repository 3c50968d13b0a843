/*
 * Turns text into a mono WAV file with espeak-ng, loading the library only on the first prepare().
 * prepare() sets up synchronous output, the en-us voice, collect() as the sample callback and a
 * slower rate, and a failure is remembered so later calls return false at once. synthesise()
 * points the thread-local current_ at a local vector, runs synthesis, then writes the gathered
 * 16-bit samples at the rate espeak_Initialize returned.
 */
#include "MediaBackend.h"
#include "WavFile.h"

#include <espeak-ng/speak_lib.h>

#include <vector>

namespace {

// libespeak-ng, American English. Nothing is loaded until prepare().
class EspeakSpeech : public SpeechVoice {
public:
    ~EspeakSpeech() override {
        // rate_ is positive only after a successful initialise, so the library is terminated only
        // when it was started.
        if (rate_ > 0) espeak_Terminate();
    }

    bool prepare() override {
        if (rate_ > 0) return true;
        if (failed_) return false;
        rate_ = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (rate_ <= 0 || espeak_SetVoiceByName("en-us") != EE_OK) {
            failed_ = true;
            // Zeroing rate_ after a voice failure keeps the destructor from calling
            // espeak_Terminate.
            rate_ = 0;
            return false;
        }
        espeak_SetSynthCallback(&EspeakSpeech::collect);
        // A word heard alone is easier to catch a little slower than speech.
        espeak_SetParameter(espeakRATE, 140, 0);
        return true;
    }

    bool synthesise(const QString& text, const QString& path) override {
        if (!prepare()) return false;
        std::vector<short> samples;
        current_ = &samples;
        const QByteArray utf8 = text.toUtf8();
        // The size passed counts the terminating null byte, hence the + 1.
        espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                     espeakCHARS_UTF8, nullptr, nullptr);
        espeak_Synchronize();
        // current_ is cleared only after espeak_Synchronize returns, so every callback for this
        // text lands in samples.
        current_ = nullptr;
        if (samples.empty()) return false;
        WavFile::Pcm pcm;
        pcm.sampleRate = rate_;
        pcm.channels = 1;
        pcm.samples = QByteArray(reinterpret_cast<const char*>(samples.data()),
                                 qsizetype(samples.size() * sizeof(short)));
        return WavFile::write(path, pcm);
    }

private:
    static int collect(short* wav, int count, espeak_EVENT*) {
        // Returning 0 tells espeak-ng to go on synthesising.
        if (wav && count > 0 && current_) current_->insert(current_->end(), wav, wav + count);
        return 0;
    }
    static inline thread_local std::vector<short>* current_ = nullptr;
    int rate_ = 0;
    bool failed_ = false;
};

} // namespace

std::unique_ptr<SpeechVoice> createEspeakSpeech() {
    return std::make_unique<EspeakSpeech>();
}
