#pragma once

#include "FrameSink.h"
#include "Mixer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

// Pulls frames at the mixer's rate by the wall clock, into nothing. Inline:
// the program's clock sink and the sound module's device sink (which falls
// back to it) both use it.
class ClockPuller {
public:
    static constexpr int kBlock = 512; // frames rendered at a time

    // Adds what it pulls to `counter`.
    ClockPuller(Mixer* mixer, std::atomic<int64_t>* counter)
        : mixer_(mixer), counter_(counter), thread_([this] { run(); }) {}
    ~ClockPuller() {
        {
            std::lock_guard lock(mutex_);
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
            lock.unlock();
            const auto since = std::chrono::steady_clock::now() - begin;
            const int64_t due =
                std::chrono::duration_cast<std::chrono::microseconds>(since).count() *
                Mixer::kRate / 1000000;
            while (pulled < due) {
                const int n = int(std::min<int64_t>(kBlock, due - pulled));
                mixer_->render(scratch.data(), n);
                pulled += n;
                counter_->fetch_add(n);
            }
            lock.lock();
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
