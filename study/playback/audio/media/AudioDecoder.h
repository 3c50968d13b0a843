#pragma once

#include <QString>
#include <cstdint>
#include <memory>

// Decodes one file's sound to interleaved stereo float at a fixed rate,
// sample-exact: frame k of the output is the sound at k / rate seconds of the
// file, with the decoder's start delay (encoder delay, skip samples) taken
// off, and a seek lands on the frame asked for. Not thread-safe: one thread
// uses one decoder.
class AudioDecoder {
public:
    explicit AudioDecoder(int outRate);
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

    static constexpr int kChannels = 2;

    // False when the file cannot be read or holds no decodable sound.
    bool open(const QString& path);
    void close();
    bool isOpen() const;
    // The next read() starts at output frame `frame` (clamped to 0).
    bool seek(int64_t frame);
    // Up to `maxFrames` frames into `out` (maxFrames * 2 floats). Returns the
    // number of frames, 0 at the end of the file (or when the rest cannot be
    // decoded).
    int read(float* out, int maxFrames);
    // The output frame the next read() starts at.
    int64_t position() const;
    // Frames decoded in all since open (0 means nothing could be decoded).
    int64_t framesDecoded() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
