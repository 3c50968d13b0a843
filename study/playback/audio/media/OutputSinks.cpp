#include "ClockPuller.h"
#include "FrameSink.h"
#include "Mixer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QIODevice>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <thread>
#include <vector>

namespace {

// The sound-server client's own thread carries every block to the server;
// a busy machine delays it like any other thread, and the stream runs dry.
// Where the system grants it, it gets the output thread's real-time
// scheduling too (quietly nothing otherwise).
void raiseSoundClientThreads() {
    QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly)) continue;
        if (comm.readAll().trimmed() != "threaded-ml") continue;
        sched_param param{};
        param.sched_priority = 9;
        sched_setscheduler(pid_t(tid.toInt()), SCHED_FIFO, &param);
    }
}

int64_t steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Lives on the output thread: opens the device once, keeps it open, and
// falls back to the clock when there is none or it fails.
class DeviceOutput : public QObject {
public:
    static constexpr int kBufferMs = 40;
    static constexpr int kFeedMs = 5;

    // What has been heard, as measured at a moment on the steady clock.
    struct Heard {
        std::atomic<int64_t> frames{0};
        std::atomic<int64_t> atNs{0};
    };

    DeviceOutput(Mixer* mixer, std::atomic<int64_t>* pulled, Heard* heard,
                 std::atomic<bool>* onClock)
        : mixer_(mixer), pulled_(pulled), heard_(heard), onClock_(onClock) {}
    ~DeviceOutput() override {
        if (sink_) sink_->stop();
    }

    void openDevice(const QAudioDevice& device) {
        // Real-time scheduling where the system grants it (it is quietly
        // refused otherwise): a busy machine then never delays the feed.
        sched_param param{};
        param.sched_priority = 10;
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
        if (device.isNull()) return fallBack();
        QAudioFormat format;
        format.setSampleRate(Mixer::kRate);
        format.setChannelCount(Mixer::kChannels);
        format.setSampleFormat(QAudioFormat::Float);
        if (!device.isFormatSupported(format)) format.setSampleFormat(QAudioFormat::Int16);
        float_ = format.sampleFormat() == QAudioFormat::Float;
        bytesPerFrame_ = format.bytesPerFrame();
        sink_ = new QAudioSink(device, format, this);
        sink_->setBufferSize(qsizetype(Mixer::kRate) * kBufferMs / 1000 * bytesPerFrame_);
        connect(sink_, &QAudioSink::stateChanged, this, [this](QAudio::State s) {
            if (s == QAudio::StoppedState && sink_->error() != QAudio::NoError) fallBack();
        });
        io_ = sink_->start();
        raiseSoundClientThreads();
        if (!io_ || sink_->state() == QAudio::StoppedState) return fallBack();
        // The stream is fed from here whenever the server has room, so it
        // always holds about its buffer's worth and never runs dry.
        auto* feeder = new QTimer(this);
        feeder->setTimerType(Qt::PreciseTimer);
        feeder->setInterval(kFeedMs);
        connect(feeder, &QTimer::timeout, this, [this] { feed(); });
        feeder->start();
        feed();
    }

    void feed() {
        if (!sink_ || onClock_->load()) return;
        const int frames = int(sink_->bytesFree() / bytesPerFrame_);
        if (frames * bytesPerFrame_ >= sink_->bufferSize() && fedOnce_) ++mixer_->deviceRanDry;
        fedOnce_ = true;
        if (frames > 0) {
            mix_.resize(size_t(frames) * Mixer::kChannels);
            mixer_->render(mix_.data(), frames);
            const char* bytes = reinterpret_cast<const char*>(mix_.data());
            if (!float_) {
                pcm16_.resize(mix_.size());
                for (size_t i = 0; i < mix_.size(); ++i)
                    pcm16_[i] = qint16(std::clamp(mix_[i], -1.0f, 1.0f) * 32767.0f);
                bytes = reinterpret_cast<const char*>(pcm16_.data());
            }
            const qint64 written = io_->write(bytes, qint64(frames) * bytesPerFrame_);
            pulled_->fetch_add(written > 0 ? written / bytesPerFrame_ : 0);
        }
        // Handed over minus what the sound server still holds, at this
        // moment; between two measures the sound goes on at the rate.
        const qint64 held = std::max<qint64>(0, sink_->bufferSize() - sink_->bytesFree());
        const int64_t heard = pulled_->load() - held / bytesPerFrame_;
        heard_->frames.store(std::max(heard, heard_->frames.load()));
        heard_->atNs.store(steadyNs());
    }

private:
    void fallBack() {
        if (onClock_->exchange(true)) return;
        if (sink_) {
            sink_->disconnect(this);
            sink_->stop();
        }
        clock_ = std::make_unique<ClockPuller>(mixer_, pulled_);
        mixer_->reportOutputUnavailable();
    }

    Mixer* mixer_;
    std::atomic<int64_t>* pulled_;
    Heard* heard_;
    std::atomic<bool>* onClock_;
    QAudioSink* sink_ = nullptr;
    QIODevice* io_ = nullptr;
    bool float_ = true;
    bool fedOnce_ = false;
    std::vector<float> mix_;
    std::vector<qint16> pcm16_;
    int bytesPerFrame_ = 8;
    std::unique_ptr<ClockPuller> clock_;
};

class DeviceSink : public FrameSink {
public:
    ~DeviceSink() override {
        if (!thread_.isRunning()) return;
        QMetaObject::invokeMethod(
            output_, [this] { delete output_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }

    void start(Mixer* mixer) override {
        thread_.setObjectName(QStringLiteral("sound output"));
        thread_.start();
        output_ = new DeviceOutput(mixer, &pulled_, &heard_, &onClock_);
        output_->moveToThread(&thread_);
        // Qt Multimedia answers device questions on the GUI thread only;
        // the stream itself is made and fed on the output thread.
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        QMetaObject::invokeMethod(
            output_, [this, device] { output_->openDevice(device); }, Qt::QueuedConnection);
    }

    int64_t framesHeard() const override {
        const int64_t pulled = pulled_.load();
        if (onClock_.load()) return pulled;
        const int64_t since = steadyNs() - heard_.atNs.load();
        const int64_t heard = heard_.frames.load() + since * Mixer::kRate / 1000000000;
        return std::clamp<int64_t>(heard, 0, pulled);
    }

private:
    QThread thread_;
    DeviceOutput* output_ = nullptr;
    std::atomic<int64_t> pulled_{0};
    DeviceOutput::Heard heard_;
    std::atomic<bool> onClock_{false};
};

} // namespace

std::unique_ptr<FrameSink> createSoundDeviceSink() {
    return std::make_unique<DeviceSink>();
}
