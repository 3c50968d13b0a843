// The decoder puts every sample where the file's time says, whatever the
// format: the encoder's start delay is taken off and seeks are exact.
#include "AudioDecoder.h"
#include "WavFile.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Decoded frames are counted at kRate while the test file is written at kSourceRate, so every mark
// also passes through a rate change: the 0.3 s mark is source frame 13230 but output frame 14400.
constexpr int kRate = 48000;
constexpr int kSourceRate = 44100;

// Silence with a short loud burst at each of `marks` seconds.
bool writeMarks(const QString& path, double seconds, const std::vector<double>& marks) {
    WavFile::Pcm pcm;
    pcm.sampleRate = kSourceRate;
    pcm.channels = 1;
    // Mono 16-bit, so n frames take n*2 zeroed bytes; for 6 s that is 264600 frames. Each burst is
    // kSourceRate/100 = 441 samples (10 ms) of a 1 kHz sine, cut short where it would run past n.
    const int n = int(seconds * kSourceRate);
    pcm.samples = QByteArray(qsizetype(n) * 2, '\0');
    auto* s = reinterpret_cast<qint16*>(pcm.samples.data());
    for (double m : marks) {
        const int at = int(std::lround(m * kSourceRate));
        for (int i = 0; i < kSourceRate / 100 && at + i < n; ++i)
            s[at + i] = qint16(16000 * std::sin(2 * M_PI * 1000.0 * i / kSourceRate));
    }
    return WavFile::write(path, pcm);
}

// Seconds from the start of `pcm` to its first loud frame; -1 if none.
double onset(const std::vector<float>& pcm) {
    // Only the left sample of each interleaved stereo frame is read. If no sample passes 0.05 the
    // result is -1, which fails every EXPECT_NEAR below.
    for (size_t i = 0; i < pcm.size() / 2; ++i)
        if (std::abs(pcm[2 * i]) > 0.05) return double(i) / kRate;
    return -1;
}

// Seeks to the nearest output frame (from 2.5 s is frame 120000) and reads at most seconds*kRate
// frames; the vector is shrunk to the frames read, at two floats each. A failed open or seek gives
// an empty vector, so onset reports -1.
std::vector<float> decode(const QString& path, double from, double seconds) {
    AudioDecoder d(kRate);
    if (!d.open(path) || !d.seek(std::llround(from * kRate))) return {};
    std::vector<float> out(size_t(seconds * kRate) * 2);
    out.resize(size_t(d.read(out.data(), int(seconds * kRate))) * 2);
    return out;
}

struct Format {
    const char* ext;
    QStringList args; // ffmpeg output options
    // 0.0005 s is 24 output frames and 0.0015 s is 72; the lossy formats get the wider bound.
    double tolerance; // seconds
};

class DecoderFormat : public ::testing::TestWithParam<Format> {};

TEST_P(DecoderFormat, MarksLandOnTheirTime) {
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    if (ffmpeg.isEmpty()) GTEST_SKIP() << "ffmpeg is not installed";
    QTemporaryDir dir;
    const QString wav = dir.filePath("marks.wav");
    ASSERT_TRUE(writeMarks(wav, 6.0, {0.3, 2.7, 4.9}));
    const QString file = dir.filePath(QString("encoded.") + GetParam().ext);
    // The format's own options come after the WAV input and before the output name. For wmv they
    // add a second input, a generated 6 s picture, so the sound has to be found in a file that
    // also holds video.
    QStringList args{"-v", "error", "-y", "-i", wav};
    args << GetParam().args << file;
    ASSERT_EQ(QProcess::execute(ffmpeg, args), 0);

    const double tol = GetParam().tolerance;
    // Each window starts a known distance before a mark: 2.5 s is 0.2 s before the 2.7 s mark, and
    // 4.85 s and 0.25 s are each 0.05 s before the marks at 4.9 s and 0.3 s.
    EXPECT_NEAR(onset(decode(file, 0, 1)), 0.3, tol) << "from the start";
    EXPECT_NEAR(onset(decode(file, 2.5, 1)), 0.2, tol) << "after a seek";
    EXPECT_NEAR(onset(decode(file, 4.85, 1)), 0.05, tol) << "after a seek close by";
    EXPECT_NEAR(onset(decode(file, 0.25, 1)), 0.05, tol) << "back near the start";
}

// The extension becomes the case name, as in Files/DecoderFormat.MarksLandOnTheirTime/mp3.
INSTANTIATE_TEST_SUITE_P(
    Files, DecoderFormat,
    ::testing::Values(Format{"wav", {}, 0.0005}, Format{"flac", {}, 0.0005},
                      Format{"mp3", {"-c:a", "libmp3lame", "-b:a", "128k"}, 0.0015},
                      Format{"wmv",
                             {"-f", "lavfi", "-i", "color=s=64x48:d=6", "-shortest", "-c:v", "wmv2",
                              "-c:a", "wmav2", "-b:a", "128k"},
                             0.0015},
                      Format{"m4a", {"-c:a", "aac", "-b:a", "128k"}, 0.0015},
                      Format{"ogg", {"-c:a", "libopus", "-b:a", "64k"}, 0.0015}),
    [](const auto& info) { return std::string(info.param.ext); });

} // namespace
