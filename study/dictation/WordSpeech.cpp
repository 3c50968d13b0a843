#include "WordSpeech.h"

#include "MediaBackend.h"
#include "MediaLibrary.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace {

// The speech of the sound module, asked for on the speech thread at the
// first word (which waits there for the module, never the window).
class ModuleSynthesiser : public WordSynthesiser {
public:
    bool prepare() override {
        if (!voice_ && !unavailable_) {
            if (MediaBackend* backend = MediaLibrary::waitForBackend())
                voice_ = backend->createSpeech();
            unavailable_ = !voice_;
        }
        return voice_ && voice_->prepare();
    }

    bool synthesise(const QString& text, const QString& path) override {
        return prepare() && voice_->synthesise(text, path);
    }

private:
    std::unique_ptr<SpeechVoice> voice_;
    bool unavailable_ = false;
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
    return std::make_unique<ModuleSynthesiser>();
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
