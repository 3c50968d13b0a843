/*
 * Renders audio through a Mixer whose sink is pulled by hand, so output can be measured with no
 * device and no real-time clock. measure plays a stretch at a given rate and pulls it in
 * 1024-frame blocks, each after the decoder has one ready. It then takes the rendered length, the
 * audible length and the pitch from the left channel. residentAfterPlaying plays in the same way
 * and then reads the process's resident memory.
 */
#include "StretchCheck.h"

#include "Mixer.h"

#include <QFile>
#include <QTest>

#include <cmath>
#include <cstdlib>

namespace StretchCheck {

Figure measure(const QString& file, double start, double end, double rate) {
    auto owned = std::make_unique<ManualFrameSink>();
    ManualFrameSink* sink = owned.get();
    Mixer mixer(std::move(owned));
    auto voice = mixer.createVoice();
    voice->setRate(rate);
    voice->open(file);
    voice->seek(start);
    voice->setEndFence(end);
    voice->play();
    // Frames to pull are the stretch length divided by the rate, plus 0.2 s of slack. For example,
    // a 2 s stretch at rate 0.5 pulls 4.2 s of frames.
    const int total = int((end - start) / rate * Mixer::kRate) + Mixer::kRate / 5;
    std::vector<float> mix;
    for (int done = 0; done < total; done += 1024) {
        // Waits up to 10 s for a decoded block before pulling it. A timeout returns an empty
        // Figure.
        if (!QTest::qWaitFor([&] { return mixer.decodedAhead(voice.get(), 1024); }, 10000))
            return {};
        const std::vector<float> block = sink->pull(1024);
        mix.insert(mix.end(), block.begin(), block.end());
    }
    Figure f;
    f.rate = rate;
    // The mix is interleaved stereo, so frame i's left sample is at 2i, and only that channel is
    // examined.
    const size_t n = mix.size() / 2;
    size_t lastRendered = 0, first = n, last = 0;
    for (size_t i = 0; i < n; ++i) {
        // lastRendered counts up to the last non-zero frame. first and last bound the frames
        // louder than 0.02.
        if (mix[2 * i] != 0) lastRendered = i + 1;
        if (std::abs(mix[2 * i]) > 0.02) {
            first = std::min(first, i);
            last = i;
        }
    }
    f.frames = double(lastRendered);
    if (first < last) {
        f.audibleSeconds = double(last - first) / Mixer::kRate;
        // Pitch comes from sign changes over the middle half only, away from the onset and the
        // tail, at two crossings per cycle. For example, a 440 Hz tone gives about 880 crossings
        // per second, and 880 / 2 = 440 Hz.
        const size_t a = first + (last - first) / 4, b = last - (last - first) / 4;
        int crossings = 0;
        for (size_t i = a + 1; i < b; ++i)
            crossings += (mix[2 * (i - 1)] < 0) != (mix[2 * i] < 0);
        f.pitchHz = crossings * double(Mixer::kRate) / (2.0 * double(b - a));
    }
    return f;
}

double residentAfterPlaying(const QString& file, double from, double seconds) {
    auto owned = std::make_unique<ManualFrameSink>();
    ManualFrameSink* sink = owned.get();
    Mixer mixer(std::move(owned));
    auto voice = mixer.createVoice();
    voice->open(file);
    voice->seek(from);
    voice->play();
    for (int done = 0; done < int(seconds * Mixer::kRate); done += 1024) {
        if (!QTest::qWaitFor([&] { return mixer.decodedAhead(voice.get(), 1024); }, 10000)) break;
        sink->pull(1024);
    }
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

} // namespace StretchCheck
