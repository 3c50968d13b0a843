#pragma once

#include "Speech.h"

#include <QString>
#include <atomic>
#include <functional>

// A whole recording decoded by FFmpeg into one mono 16-bit track: the audio
// of an audio file, or the sound track of a video file.
struct DecodedAudio {
    bool ok = false;
    QString error;
    Samples samples;
    int sampleRate = 0;
    bool isMp3 = false; // an MP3 file that can go into the lesson as it is
    double seconds() const { return sampleRate ? double(samples.size()) / sampleRate : 0; }
};

// `progress` gets the fraction decoded (0…1); decoding stops early when
// `cancel` becomes true.
DecodedAudio decodeAudioFile(const QString& path, int sampleRate,
                             const std::function<void(double)>& progress = {},
                             const std::atomic<bool>* cancel = nullptr);
