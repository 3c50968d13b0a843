#include "VoiceRecorder.h"

#include "AudioEngine.h"
#include "MediaBackend.h"
#include "MediaLibrary.h"
#include "WavFile.h"

#include <QFileInfo>
#include <QTimer>

#include <algorithm>

namespace {

// The microphone of the sound module. Until the module has been loaded (or
// without it) there is no input device: record() then does nothing.
class MicrophoneSource : public VoiceSource {
public:
    explicit MicrophoneSource(QObject* parent) : VoiceSource(parent) {}

    bool available() const override { return device() && device_->available(); }
    bool start() override { return device() && device_->start(); }
    QByteArray readAll() override { return device_ ? device_->readAll() : QByteArray(); }
    void stop() override {
        if (device_) device_->stop();
    }
    int sampleRate() const override { return device() ? device_->sampleRate() : 0; }
    int channels() const override { return device() ? device_->channels() : 0; }
    qint64 capturedUSecs() const override { return device_ ? device_->capturedUSecs() : -1; }

private:
    Microphone* device() const {
        if (device_) return device_.get();
        if (MediaBackend* backend = MediaLibrary::backend())
            device_ = backend->createMicrophone();
        else
            MediaLibrary::load();
        return device_.get();
    }

    mutable std::unique_ptr<Microphone> device_;
};

} // namespace

std::unique_ptr<VoiceSource> createMicrophoneSource(QObject* parent) {
    return std::make_unique<MicrophoneSource>(parent);
}

VoiceRecorder::VoiceRecorder(VoiceSource* source, AudioEngine* engine, QString wavPath,
                             QObject* parent)
    : QObject(parent), source_(source), engine_(engine), wavPath_(std::move(wavPath)) {
    pullTimer_ = new QTimer(this);
    pullTimer_->setInterval(kPullIntervalMs);
    connect(pullTimer_, &QTimer::timeout, this, &VoiceRecorder::pull);
    if (engine_) {
        connect(engine_, &AudioEngine::finished, this, [this](bool) {
            // The end of an earlier playback is not the end of one that is
            // still waiting for its file.
            if (!playing_ || playWaits_) return;
            playing_ = false;
            emit done();
        });
    }
}

VoiceRecorder::~VoiceRecorder() {
    // The window is closing: the take is kept, but nothing is played and no
    // one is told, as the engine and the listeners may be gone already.
    blockSignals(true);
    playWaits_ = false;
    completeTake();
}

bool VoiceRecorder::deviceAvailable() const {
    return source_ && source_->available();
}

void VoiceRecorder::record() {
    if (!deviceAvailable()) return;
    stop();
    // A take still being finished is replaced by this one anyway; the device
    // is free for it now rather than after the wait.
    completeTake();
    pcm_.clear();
    if (!source_->start()) return;
    rate_ = source_->sampleRate();
    channels_ = source_->channels();
    recording_ = true;
    pullTimer_->start();
}

void VoiceRecorder::pull() {
    if (!source_ || (!recording_ && !finishing_)) return;
    pcm_ += source_->readAll();
    if (finishing_ && (takeComplete() || ++tailTicks_ >= kMaxTailMs / kPullIntervalMs))
        completeTake();
}

bool VoiceRecorder::takeComplete() const {
    return wantedBytes_ < 0 || pcm_.size() >= wantedBytes_;
}

void VoiceRecorder::stop() {
    if (recording_) {
        recording_ = false;
        finishing_ = true;
        tailTicks_ = 0;
        // What the learner said up to this press is still partly in the
        // sound server's and Qt's buffers; the device keeps running until as
        // much as it had captured by the press has come in.
        const qint64 usecs = source_ ? source_->capturedUSecs() : -1;
        wantedBytes_ = -1;
        if (usecs >= 0) wantedBytes_ = usecs * rate_ / 1'000'000 * channels_ * 2;
        if (source_) pcm_ += source_->readAll();
        if (takeComplete()) completeTake();
    }
    if (playing_) {
        playing_ = false;
        if (playWaits_)
            playWaits_ = false;
        else if (engine_)
            engine_->pause();
    }
}

void VoiceRecorder::completeTake() {
    if (!finishing_) return;
    finishing_ = false;
    pullTimer_->stop();
    if (source_) {
        pcm_ += source_->readAll();
        source_->stop();
        pcm_ += source_->readAll();
    }
    // Reading on after the press brings in a little of what followed it.
    if (wantedBytes_ >= 0 && pcm_.size() > wantedBytes_) pcm_.truncate(wantedBytes_);
    WavFile::Pcm pcm;
    pcm.sampleRate = rate_;
    pcm.channels = channels_;
    pcm.samples = std::move(pcm_);
    pcm_.clear();
    recorded_ = WavFile::write(wavPath_, pcm);
    emit saved(recorded_);
    if (playWaits_) {
        playWaits_ = false;
        playing_ = false;
        startPlayback();
    }
}

void VoiceRecorder::play() {
    stop();
    if (finishing_) {
        // Playing now would open the previous take: the engine starts once
        // this one is in the file.
        if (engine_) playing_ = playWaits_ = true;
        return;
    }
    startPlayback();
}

void VoiceRecorder::startPlayback() {
    // Only a recording made here is played: an old file from an earlier
    // session (or a failed write) is not the learner's current attempt.
    if (!engine_ || !recorded_ || !QFileInfo::exists(wavPath_)) return;
    playing_ = true;
    engine_->open(wavPath_);
    engine_->play();
}
