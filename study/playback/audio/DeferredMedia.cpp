// What the program holds in place of the sound module's parts until the
// module has been loaded (MediaLibrary): asked-for work waits here and is
// handed over when it arrives.
#include "FrameSink.h"
#include "MediaBackend.h"
#include "MediaLibrary.h"
#include "MixVoice.h"
#include "Mixer.h"

#include <QObject>

#include <limits>

namespace {

// Until the module is there nothing is heard: a voice that plays waits at
// its place, and its position reads the place it was asked to be.
class DeferredDeviceSink : public FrameSink {
public:
    ~DeferredDeviceSink() override {
        current_.store(nullptr);
        sink_.reset();
    }

    void start(Mixer* mixer) override {
        MediaLibrary::load();
        // Qt Multimedia answers device questions on the GUI thread only:
        // the device sink is made and started there, once the module is in.
        MediaLibrary::whenReady(&context_, [this, mixer](MediaBackend* backend) {
            sink_ = backend ? backend->createDeviceSink() : createClockSink();
            current_.store(sink_.get());
            sink_->start(mixer);
            // Without the module there is no sound, as without a device.
            if (!backend) mixer->reportOutputUnavailable();
        });
    }

    int64_t framesHeard() const override {
        const FrameSink* sink = current_.load();
        return sink ? sink->framesHeard() : 0;
    }

private:
    QObject context_;
    std::unique_ptr<FrameSink> sink_;
    std::atomic<FrameSink*> current_{nullptr};
};

// Keeps the last command (as the worker itself does: a seek joins the open
// before it) and gives it to the module's worker when that arrives.
class DeferredVoiceWorker : public VoiceDecoding {
public:
    DeferredVoiceWorker(Mixer* mixer, MixVoice* voice, std::function<void(uint64_t)> failed)
        : mixer_(mixer), voice_(voice), failed_(std::move(failed)) {
        MediaLibrary::whenReady(&context_, [this](MediaBackend* backend) { arrived(backend); });
    }

    ~DeferredVoiceWorker() override { worker_.reset(); }

    void open(const QString& path, uint64_t generation, double fromFrame, double rate) override {
        if (worker_) return worker_->open(path, generation, fromFrame, rate);
        // Without the module no file can be decoded: it fails as an
        // unreadable one does.
        if (unavailable_) return failed_(generation);
        pending_ = {true, path, generation, fromFrame, rate};
        // A voice of a running mixer needs its decoder now; one of a mixer
        // held back for the window waits with it.
        if (mixer_->started()) MediaLibrary::load();
    }

    void seek(uint64_t generation, double fromFrame, double rate, double fence,
              bool midSound) override {
        if (worker_) return worker_->seek(generation, fromFrame, rate, fence, midSound);
        if (!pending_.open) return; // nothing open: nothing to decode
        pending_.generation = generation;
        pending_.from = fromFrame;
        pending_.rate = rate;
        pending_.fence = fence;
    }

    void setFence(uint64_t generation, double fence) override {
        if (worker_) return worker_->setFence(generation, fence);
        if (pending_.open && pending_.generation == generation) pending_.fence = fence;
    }

    void close() override {
        if (worker_) return worker_->close();
        pending_ = {};
    }

private:
    struct Pending {
        bool open = false;
        QString path;
        uint64_t generation = 0;
        double from = 0;
        double rate = 1;
        double fence = std::numeric_limits<double>::infinity();
    };

    void arrived(MediaBackend* backend) {
        const Pending pending = std::exchange(pending_, {});
        if (!backend) {
            unavailable_ = true;
            if (pending.open) failed_(pending.generation);
            return;
        }
        worker_ = backend->createVoiceWorker(mixer_, voice_, failed_);
        if (pending.open) {
            worker_->open(pending.path, pending.generation, pending.from, pending.rate);
            worker_->setFence(pending.generation, pending.fence);
        }
    }

    QObject context_;
    Mixer* mixer_;
    MixVoice* voice_;
    std::function<void(uint64_t)> failed_;
    std::unique_ptr<VoiceDecoding> worker_;
    Pending pending_;
    bool unavailable_ = false;
};

} // namespace

std::unique_ptr<FrameSink> createDeviceSink() {
    return std::make_unique<DeferredDeviceSink>();
}

std::unique_ptr<VoiceDecoding> createVoiceDecoding(Mixer* mixer, MixVoice* voice,
                                                   std::function<void(uint64_t)> failed) {
    return std::make_unique<DeferredVoiceWorker>(mixer, voice, std::move(failed));
}
