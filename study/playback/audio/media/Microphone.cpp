#include "MediaBackend.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QElapsedTimer>
#include <QIODevice>
#include <QMediaDevices>

#include <algorithm>

namespace {

constexpr qint64 kFragmentUSecs = 20'000;

// The microphone in pull mode: Qt hands us an I/O device that we read on our
// own timer, so nothing depends on Qt's notification interval.
class DeviceMicrophone : public Microphone {
public:
    ~DeviceMicrophone() override { stop(); }

    bool available() override {
        probe();
        return !device_.isNull() && format_.isValid();
    }

    // The device is asked for at the first record, not at start-up: asking
    // starts the sound system's client, which the window need not wait for.
    void probe() const {
        if (probed_) return;
        probed_ = true;
        device_ = QMediaDevices::defaultAudioInput();
        if (device_.isNull()) return;
        QAudioFormat format;
        format.setSampleRate(44100);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        if (!device_.isFormatSupported(format)) {
            format = device_.preferredFormat();
            format.setSampleFormat(QAudioFormat::Int16);
        }
        if (device_.isFormatSupported(format)) format_ = format;
    }

    bool start() override {
        if (!available()) return false;
        stop();
        tail_.clear();
        input_ = new QAudioSource(device_, format_);
        // Small fragments: the server hands audio over sooner, so less of a
        // take is still on its way when the learner stops.
        input_->setBufferSize(format_.bytesForDuration(kFragmentUSecs));
        io_ = input_->start();
        if (!io_ || input_->error() != QAudio::NoError) {
            delete input_;
            input_ = nullptr;
            io_ = nullptr;
            return false;
        }
        clock_.start();
        return true;
    }

    qint64 capturedUSecs() const override {
        if (!input_ || !clock_.isValid()) return -1;
        const qint64 wall = clock_.nsecsElapsed() / 1000;
        // The stream's own clock counts what the device captured, and not
        // the time it took to get going: a take whose start the device missed
        // is not padded with what followed the press. A backend that keeps
        // no such clock reports 0, and the wall clock stands in.
        const qint64 device = input_->processedUSecs();
        return device > 0 ? std::min(device, wall) : wall;
    }

    QByteArray readAll() override {
        QByteArray data = std::move(tail_);
        tail_.clear();
        if (io_) data += io_->readAll();
        return data;
    }

    void stop() override {
        if (!input_) return;
        // What the source still holds is read before it is closed; the
        // recorder has already waited for the rest of the take.
        if (io_) tail_ += io_->readAll();
        clock_.invalidate();
        input_->stop();
        delete input_;
        input_ = nullptr;
        io_ = nullptr;
    }

    int sampleRate() override {
        probe();
        return format_.sampleRate();
    }
    int channels() override {
        probe();
        return format_.channelCount();
    }

private:
    mutable bool probed_ = false;
    mutable QAudioDevice device_;
    mutable QAudioFormat format_;
    QAudioSource* input_ = nullptr;
    QIODevice* io_ = nullptr;
    QByteArray tail_;
    QElapsedTimer clock_;
};

} // namespace

std::unique_ptr<Microphone> createDeviceMicrophone() {
    return std::make_unique<DeviceMicrophone>();
}
