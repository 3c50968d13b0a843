#include "AudioDecoder.h"
#include "Commands.h"
#include "Lesson.h"
#include "ProgramFolder.h"

#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {
constexpr int kRate = 48000;

// Decodes [from, to) of a file as the study window's player does (an exact
// seek, the encoder delay taken off) and returns it as mono.
std::vector<float> playThroughEngine(const QString& file, double from, double to) {
    AudioDecoder decoder(kRate);
    if (!decoder.open(file) || !decoder.seek(std::llround(from * kRate))) return {};
    const int frames = int(std::llround((to - from) * kRate));
    std::vector<float> stereo(size_t(frames) * 2);
    const int n = decoder.read(stereo.data(), frames);
    std::vector<float> mono(size_t(std::max(n, 0)));
    for (size_t i = 0; i < mono.size(); ++i)
        mono[i] = (stereo[2 * i] + stereo[2 * i + 1]) / 2 * 32767;
    return mono;
}

double rms(const std::vector<float>& s, double from, double to) {
    const size_t a = size_t(std::max(0.0, from) * kRate);
    const size_t b = std::min(s.size(), size_t(to * kRate));
    if (b <= a) return 0;
    double sum = 0;
    for (size_t i = a; i < b; ++i)
        sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(b - a));
}
} // namespace

// The study window seeks to a sentence's Start: what it hears from
// there must be that sentence's speech, not silence and not encoder delay.
TEST(Playback, SeekingToStartLandsOnTheSpeech) {
    QTemporaryDir dir;
    const QString app = dir.filePath("app");
    ASSERT_EQ(runBuild({QStringLiteral(SPOKEN_TEST_DATA_DIR "/small.course"), app}), 0);
    const ProgramFolder folder(app);
    const QString book = QString::fromUtf8("英语900句");
    const Lesson lesson = std::get<Lesson>(Lesson::load(folder.lessonTextPath(book, 1)));
    for (const Sentence& s : lesson.sentences) {
        SCOPED_TRACE(s.English.toStdString());
        const double lead = 0.2; // start a little early: silence, then the sentence
        const std::vector<float> pcm =
            playThroughEngine(folder.lessonAudioPath(book, 1), s.Start - lead, s.End);
        ASSERT_FALSE(pcm.empty());
        EXPECT_NEAR(double(pcm.size()) / kRate, s.End - s.Start + lead, 0.03);
        EXPECT_LT(rms(pcm, 0, lead - 0.01), 8);             // the gap before it
        EXPECT_GT(rms(pcm, lead + 0.02, lead + 0.12), 100); // speech right after Start
        // The first loud sample: within the 15 ms onset kept before the speech.
        size_t onset = 0;
        while (onset < pcm.size() && std::abs(pcm[onset]) < 250)
            ++onset;
        EXPECT_GE(double(onset) / kRate, lead - 0.002);
        EXPECT_LE(double(onset) / kRate, lead + 0.03);
    }
}
