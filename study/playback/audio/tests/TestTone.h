#pragma once

#include "Mixer.h"
#include "WavFile.h"

#include <QFile>
#include <QTest>
#include <cmath>
#include <functional>

// A mono 16-bit WAVE file of `seconds` whose sample i is sample(i).
inline bool writeSamples(const QString& path, double seconds, int rate,
                         const std::function<qint16(int64_t)>& sample) {
    WavFile::Pcm pcm;
    pcm.sampleRate = rate;
    pcm.channels = 1;
    const int n = int(seconds * rate);
    pcm.samples.resize(qsizetype(n) * 2);
    auto* s = reinterpret_cast<qint16*>(pcm.samples.data());
    for (int i = 0; i < n; ++i)
        s[i] = sample(i);
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(WavFile::encode(pcm)) > 0;
}

// A mono 16-bit sine tone of `seconds` as a WAVE file.
inline bool writeTone(const QString& path, double seconds, double hz = 440, int rate = 16000) {
    return writeSamples(path, seconds, rate, [&](int64_t i) {
        return qint16(8000 * std::sin(2 * M_PI * hz * double(i) / rate));
    });
}

// Real engines in tests play into nothing, on the mixer's clock: no device
// needed.
inline Mixer& clockMixer() {
    static Mixer* mixer = new Mixer(Mixer::Output::None); // lives to the end of the run
    return *mixer;
}
inline std::unique_ptr<AudioEngine> nullOutputEngine() {
    return clockMixer().createVoice();
}

// Generous deadlines: the machine may be busy; a pass returns early.
inline bool waitFor(const std::function<bool()>& done, int ms = 5000) {
    return QTest::qWaitFor(done, ms);
}
