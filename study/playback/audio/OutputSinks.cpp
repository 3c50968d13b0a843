/*
 * Feeds a Mixer's output either to the default audio device or, when there is none, to a
 * wall-clock puller that renders and discards frames at the mixer's rate. Both paths add the
 * frames they render to an atomic counter that framesHeard() reads. The device path runs a
 * QAudioSink on its own thread, where MixDevice renders on demand. A timer there measures how many
 * frames the device still buffers, so framesHeard() subtracts frames pulled but not yet heard. If
 * the device is missing or stops with an error, it switches once to the clock puller on the same
 * counter and tells the mixer.
 */
#include "FrameSink.h"
#include "Mixer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QElapsedTimer>
#include <QIODevice>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int kBlock = 512; // frames rendered at a time

// Pulls frames at the mixer's rate by the wall clock, into nothing.
class ClockPuller {
public:
    // Adds what it pulls to `counter`.
    ClockPuller(Mixer* mixer, std::atomic<int64_t>* counter)
        : mixer_(mixer), counter_(counter), thread_([this] { run(); }) {}
    ~ClockPuller() {
        {
            std::lock_guard lock(mutex_);
            // quit_ is set under the mutex so run() cannot check the predicate and then miss the
            // notify before it waits.
            quit_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

private:
    void run() {
        std::vector<float> scratch(size_t(kBlock) * Mixer::kChannels);
        int64_t pulled = 0;
        const auto begin = std::chrono::steady_clock::now();
        std::unique_lock lock(mutex_);
        while (!quit_) {
            // The mutex is released while rendering, so the destructor can set quit_ without
            // waiting for a render to finish.
            lock.unlock();
            const auto since = std::chrono::steady_clock::now() - begin;
            // The multiplication comes before the division to keep precision: with a rate of
            // 48000, 10000 µs elapsed gives 480 frames due.
            const int64_t due =
                std::chrono::duration_cast<std::chrono::microseconds>(since).count() *
                Mixer::kRate / 1000000;
            // A late wake catches up in blocks of at most kBlock frames: 1200 frames due renders
            // 512, 512, then 176.
            while (pulled < due) {
                const int n = int(std::min<int64_t>(kBlock, due - pulled));
                mixer_->render(scratch.data(), n);
                pulled += n;
                counter_->fetch_add(n);
            }
            lock.lock();
            // The thread wakes every 5 ms, or at once when the destructor sets quit_.
            wake_.wait_for(lock, std::chrono::milliseconds(5), [this] { return quit_; });
        }
    }

    Mixer* mixer_;
    std::atomic<int64_t>* counter_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false;
    std::thread thread_;
};

class ClockSink : public FrameSink {
public:
    // Nothing is buffered on this path, so every frame pulled counts as heard.
    void start(Mixer* mixer) override { clock_ = std::make_unique<ClockPuller>(mixer, &pulled_); }
    int64_t framesHeard() const override { return pulled_.load(); }

private:
    std::atomic<int64_t> pulled_{0};
    std::unique_ptr<ClockPuller> clock_;
};

// What the QAudioSink reads: the mix, converted to the device's format.
class MixDevice : public QIODevice {
public:
    MixDevice(Mixer* mixer, QAudioFormat::SampleFormat format, std::atomic<int64_t>* pulled)
        : mixer_(mixer), format_(format), pulled_(pulled) {}
    bool isSequential() const override { return true; }
    // The large constant makes the sink treat data as always ready; readData renders only as much
    // as is asked for.
    qint64 bytesAvailable() const override { return 1 << 20; }

protected:
    qint64 readData(char* data, qint64 maxlen) override {
        const int bytesPerFrame =
            Mixer::kChannels * (format_ == QAudioFormat::Float ? int(sizeof(float)) : 2);
        // Only whole frames are rendered: 1000 bytes with 4-byte frames gives 250 frames, and the
        // leftover bytes are not filled.
        const int frames = int(maxlen / bytesPerFrame);
        if (frames <= 0) return 0;
        if (format_ == QAudioFormat::Float) {
            mixer_->render(reinterpret_cast<float*>(data), frames);
        } else {
            scratch_.resize(size_t(frames) * Mixer::kChannels);
            mixer_->render(scratch_.data(), frames);
            auto* out = reinterpret_cast<qint16*>(data);
            for (size_t i = 0; i < scratch_.size(); ++i)
                out[i] = qint16(std::clamp(scratch_[i], -1.0f, 1.0f) * 32767.0f);
        }
        pulled_->fetch_add(frames);
        return qint64(frames) * bytesPerFrame;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    Mixer* mixer_;
    QAudioFormat::SampleFormat format_;
    std::atomic<int64_t>* pulled_;
    std::vector<float> scratch_;
};

// Lives on the output thread: opens the device once, keeps it open, and
// falls back to the clock when there is none or it fails.
class DeviceOutput : public QObject {
public:
    static constexpr int kBufferMs = 40;

    DeviceOutput(Mixer* mixer, std::atomic<int64_t>* pulled, std::atomic<int64_t>* held,
                 std::atomic<bool>* onClock)
        : mixer_(mixer), pulled_(pulled), held_(held), onClock_(onClock) {}
    ~DeviceOutput() override {
        if (sink_) sink_->stop();
    }

    void openDevice() {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) return fallBack();
        QAudioFormat format;
        format.setSampleRate(Mixer::kRate);
        format.setChannelCount(Mixer::kChannels);
        format.setSampleFormat(QAudioFormat::Float);
        // Float is preferred; Int16 is then used without checking whether the device supports it.
        if (!device.isFormatSupported(format)) format.setSampleFormat(QAudioFormat::Int16);
        bytesPerFrame_ = format.bytesPerFrame();
        sink_ = new QAudioSink(device, format, this);
        // The buffer holds kBufferMs of audio: at 48000 Hz, 40 ms is 1920 frames, or 15360 bytes
        // at 8 bytes per frame.
        sink_->setBufferSize(qsizetype(Mixer::kRate) * kBufferMs / 1000 * bytesPerFrame_);
        io_ = new MixDevice(mixer_, format.sampleFormat(), pulled_);
        io_->setParent(this);
        io_->open(QIODevice::ReadOnly);
        connect(sink_, &QAudioSink::stateChanged, this, [this](QAudio::State s) {
            // An error stop at any later time also switches to the clock.
            if (s == QAudio::StoppedState && sink_->error() != QAudio::NoError) fallBack();
        });
        sink_->start(io_);
        if (sink_->error() != QAudio::NoError || sink_->state() == QAudio::StoppedState)
            return fallBack();
        // What the device still holds is what has been pulled but not heard.
        auto* watch = new QTimer(this);
        watch->setInterval(5);
        connect(watch, &QTimer::timeout, this, [this] { measureHeld(); });
        watch->start();
    }

    void measureHeld() {
        if (!sink_ || onClock_->load()) return;
        // Buffer bytes not free are rendered but not yet played; they are converted to frames.
        const qint64 held = sink_->bufferSize() - sink_->bytesFree();
        held_->store(std::max<qint64>(0, held) / bytesPerFrame_);
    }

private:
    void fallBack() {
        // exchange() makes the switch happen once, even when both the start check and stateChanged
        // call it.
        if (onClock_->exchange(true)) return;
        if (sink_) {
            // Disconnecting first keeps stop()'s own state change from calling back in here.
            sink_->disconnect(this);
            sink_->stop();
        }
        // With held at zero, framesHeard() follows the clock's count from here on.
        held_->store(0);
        clock_ = std::make_unique<ClockPuller>(mixer_, pulled_);
        mixer_->reportOutputUnavailable();
    }

    Mixer* mixer_;
    std::atomic<int64_t>* pulled_;
    std::atomic<int64_t>* held_;
    std::atomic<bool>* onClock_;
    QAudioSink* sink_ = nullptr;
    MixDevice* io_ = nullptr;
    int bytesPerFrame_ = 8;
    std::unique_ptr<ClockPuller> clock_;
};

class DeviceSink : public FrameSink {
public:
    ~DeviceSink() override {
        if (!thread_.isRunning()) return;
        // output_ is deleted on its own thread, and the call blocks, so the sink is stopped and
        // any ClockPuller joined before the thread quits.
        QMetaObject::invokeMethod(
            output_, [this] { delete output_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }

    void start(Mixer* mixer) override {
        thread_.setObjectName(QStringLiteral("sound output"));
        // openDevice() is queued, so it runs in the output thread's event loop after the move.
        thread_.start(QThread::TimeCriticalPriority);
        output_ = new DeviceOutput(mixer, &pulled_, &held_, &onClock_);
        output_->moveToThread(&thread_);
        QMetaObject::invokeMethod(
            output_, [this] { output_->openDevice(); }, Qt::QueuedConnection);
    }

    int64_t framesHeard() const override {
        // pulled and held are read separately, so the difference can briefly go negative; it is
        // clamped at zero.
        return std::max<int64_t>(0, pulled_.load() - held_.load());
    }

private:
    QThread thread_;
    DeviceOutput* output_ = nullptr;
    std::atomic<int64_t> pulled_{0};
    std::atomic<int64_t> held_{0};
    std::atomic<bool> onClock_{false};
};

} // namespace

std::unique_ptr<FrameSink> createDeviceSink() {
    return std::make_unique<DeviceSink>();
}

std::unique_ptr<FrameSink> createClockSink() {
    return std::make_unique<ClockSink>();
}
