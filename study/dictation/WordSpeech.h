#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QThread;

// Makes speech for a word that has no recording. Runs on the speech thread
// only: espeak-ng keeps global state and is not thread-safe.
class WordSynthesiser {
public:
    virtual ~WordSynthesiser() = default;
    // Starts the engine (loads its voice) if it has not started yet.
    virtual bool prepare() = 0;
    // Writes the spoken `text` as a WAVE file at `path`, replacing it
    // atomically; false on failure.
    virtual bool synthesise(const QString& text, const QString& path) = 0;
};

// Speech by the sound module (libespeak-ng, American English). Nothing is
// loaded until prepare(), which runs on the speech thread.
std::unique_ptr<WordSynthesiser> createEspeakSynthesiser();

// The speech of clicked words, made off the GUI thread. The synthesiser
// starts at the first request (or at warmUp), never while the window starts,
// and answers each request with ready() or failed() on the owner's thread.
class WordSpeech : public QObject {
    Q_OBJECT
public:
    explicit WordSpeech(std::unique_ptr<WordSynthesiser> synthesiser, QObject* parent = nullptr);
    ~WordSpeech() override;

    // Asks for `word` spoken into `path`.
    void request(const QString& word, const QString& path);
    // Starts the synthesiser now, so the first word does not wait for it.
    void warmUp();

signals:
    void ready(const QString& path);
    void failed(const QString& path);

private:
    QThread* thread_;
    QObject* worker_;
};
