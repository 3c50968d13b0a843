/*
 * A frame sink that pulls the mix by the wall clock into nothing, counting every pulled frame as
 * heard.
 */
#include "ClockPuller.h"
#include "FrameSink.h"

namespace {

class ClockSink : public FrameSink {
public:
    void start(Mixer* mixer) override { clock_ = std::make_unique<ClockPuller>(mixer, &pulled_); }
    int64_t framesHeard() const override { return pulled_.load(); }

private:
    // Raised by the puller's thread and read from any thread.
    std::atomic<int64_t> pulled_{0};
    std::unique_ptr<ClockPuller> clock_;
};

} // namespace

std::unique_ptr<FrameSink> createClockSink() {
    return std::make_unique<ClockSink>();
}
