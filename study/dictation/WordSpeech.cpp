#include "WordSpeech.h"

#include "WavFile.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <espeak-ng/speak_lib.h>

#include <vector>

namespace {

class EspeakSynthesiser : public WordSynthesiser {
public:
    ~EspeakSynthesiser() override {
        if (rate_ > 0) espeak_Terminate();
    }

    bool prepare() override {
        if (rate_ > 0) return true;
        if (failed_) return false;
        rate_ = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (rate_ <= 0 || espeak_SetVoiceByName("en-us") != EE_OK) {
            failed_ = true;
            rate_ = 0;
            return false;
        }
        espeak_SetSynthCallback(&EspeakSynthesiser::collect);
        // A word heard alone is easier to catch a little slower than speech.
        espeak_SetParameter(espeakRATE, 140, 0);
        return true;
    }

    bool synthesise(const QString& text, const QString& path) override {
        if (!prepare()) return false;
        std::vector<short> samples;
        current_ = &samples;
        const QByteArray utf8 = text.toUtf8();
        espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                     espeakCHARS_UTF8, nullptr, nullptr);
        espeak_Synchronize();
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
        if (wav && count > 0 && current_) current_->insert(current_->end(), wav, wav + count);
        return 0;
    }
    static inline thread_local std::vector<short>* current_ = nullptr;
    int rate_ = 0;
    bool failed_ = false;
};

// Lives on the speech thread; its slots run there one after another.
class SpeechWorker : public QObject {
    Q_OBJECT
public:
    SpeechWorker(std::unique_ptr<WordSynthesiser> s, WordSpeech* owner)
        : synthesiser_(std::move(s)), owner_(owner) {}

public slots:
    void warmUp() { synthesiser_->prepare(); }
    void speak(const QString& word, const QString& path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        const bool ok = synthesiser_->synthesise(word, path);
        QMetaObject::invokeMethod(owner_, ok ? "ready" : "failed", Qt::QueuedConnection,
                                  Q_ARG(QString, path));
    }

private:
    std::unique_ptr<WordSynthesiser> synthesiser_;
    WordSpeech* owner_;
};

} // namespace

std::unique_ptr<WordSynthesiser> createEspeakSynthesiser() {
    return std::make_unique<EspeakSynthesiser>();
}

WordSpeech::WordSpeech(std::unique_ptr<WordSynthesiser> synthesiser, QObject* parent)
    : QObject(parent), thread_(new QThread(this)),
      worker_(new SpeechWorker(std::move(synthesiser), this)) {
    thread_->setObjectName(QStringLiteral("word speech"));
    worker_->moveToThread(thread_);
    thread_->start();
}

WordSpeech::~WordSpeech() {
    thread_->quit();
    thread_->wait();
    delete worker_; // its thread has ended; the synthesiser stops with it
}

void WordSpeech::request(const QString& word, const QString& path) {
    QMetaObject::invokeMethod(worker_, "speak", Qt::QueuedConnection, Q_ARG(QString, word),
                              Q_ARG(QString, path));
}

void WordSpeech::warmUp() {
    QMetaObject::invokeMethod(worker_, "warmUp", Qt::QueuedConnection);
}

#include "WordSpeech.moc"
