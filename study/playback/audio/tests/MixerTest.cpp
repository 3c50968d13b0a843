// The mixer and its voices, rendered frame by frame through a sink that
// pulls only when the test says so: every figure here is exact.
#include "Mixer.h"
#include "TestTone.h"
#include "WavFile.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Every frame count in these tests is a fraction of this rate: a pull of 4800 frames is expected
// to move the position by 0.1 s.
constexpr int kRate = Mixer::kRate;

// Sample i of the ramp file: tells which source sample a rendered one is.
qint16 ramp(int64_t i) {
    // Ranges from -10000 to 9999 and repeats every 20000 samples, so a rendered value shows which
    // source sample it came from, modulo 20000.
    return qint16(i % 20000 - 10000);
}

bool writeRamp(const QString& path, double seconds) {
    return writeSamples(path, seconds, kRate, ramp);
}

int sampleOf(const std::vector<float>& mix, size_t frame) {
    // Reads the left channel and scales back by 32768, so an exact match with ramp means the
    // sample came through unchanged.
    return int(std::lround(mix[frame * 2] * 32768.0f));
}

class MixerTest : public ::testing::Test {
protected:
    // The mixer owns the sink; the raw pointer stays valid only while the mixer lives.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        auto s = std::make_unique<ManualFrameSink>();
        sink = s.get();
        mixer = std::make_unique<Mixer>(std::move(s));
        voice = mixer->createVoice();
        rampFile = dir.filePath("ramp.wav");
        ASSERT_TRUE(writeRamp(rampFile, 3.0));
    }
    // The voice is released here, while the mixer that created it still exists.
    void TearDown() override { voice.reset(); }

    // Pulls `frames` frames, letting the voice decode ahead before each
    // block, as a device with a generous buffer would find it.
    std::vector<float> pull(int frames, AudioEngine* v = nullptr) {
        std::vector<float> out;
        for (int done = 0; done < frames;) {
            // Works in blocks of at most 1024 frames, so 4800 frames are four blocks of 1024 and
            // one of 704. Each block waits until the voice has that many frames decoded, so the
            // render never finds it starved.
            const int n = std::min(1024, frames - done);
            EXPECT_TRUE(waitFor([&] { return mixer->decodedAhead(v ? v : voice.get(), n); }));
            const std::vector<float> block = sink->pull(n);
            out.insert(out.end(), block.begin(), block.end());
            done += n;
        }
        return out;
    }

    QTemporaryDir dir;
    ManualFrameSink* sink = nullptr;
    std::unique_ptr<Mixer> mixer;
    std::unique_ptr<AudioEngine> voice;
    QString rampFile;
};

TEST_F(MixerTest, NothingStartsBeforeTheFirstFile) {
    EXPECT_FALSE(sink->started());
    voice->open(rampFile);
    // The sink is started by the first open, not by creating the mixer or the voice.
    EXPECT_TRUE(sink->started());
}

TEST_F(MixerTest, AHeldOutputStartsOnlyAfterTheWindowIsPainted) {
    QObject window;
    mixer->startAfterShown(&window);
    voice->open(rampFile);
    voice->play();
    EXPECT_FALSE(sink->started()); // start-up never waits for the device
    QEvent shown(QEvent::Show);
    QCoreApplication::sendEvent(&window, &shown);
    QCoreApplication::processEvents();
    // A Show event alone does not release the held output.
    EXPECT_FALSE(sink->started());

    QEvent painted(QEvent::Paint);
    QCoreApplication::sendEvent(&window, &painted);
    // The start comes on a later turn of the event loop after the Paint event, never inside it.
    EXPECT_FALSE(sink->started()); // not in the middle of the paint
    QCoreApplication::processEvents();
    EXPECT_TRUE(sink->started());

    // What was asked for meanwhile plays from its first sample.
    const std::vector<float> mix = pull(4800);
    // Frames 0, 1 and 4799 match the source, so nothing was used up while the output was held.
    for (int i : {0, 1, 4799})
        EXPECT_EQ(sampleOf(mix, size_t(i)), ramp(i)) << i;
}

TEST_F(MixerTest, AHeldOutputStartsAfterShownEvenWithNothingToPlay) {
    QObject window;
    mixer->startAfterShown(&window);
    QEvent painted(QEvent::Paint);
    QCoreApplication::sendEvent(&window, &painted);
    QCoreApplication::processEvents();
    EXPECT_TRUE(sink->started()); // the first sound then finds the device open
}

// Deleting the window before it paints drops the hold, and the next open starts the sink as if
// nothing had been held.
TEST_F(MixerTest, AWindowGoneBeforeItsPaintLetsTheNextFileStartTheOutput) {
    auto window = std::make_unique<QObject>();
    mixer->startAfterShown(window.get());
    window.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(sink->started());
    voice->open(rampFile);
    EXPECT_TRUE(sink->started());
}

TEST_F(MixerTest, AnOutputThatFailsIsReportedOnceAndTheMixGoesOn) {
    sink->setFailsToStart(true);
    QSignalSpy unavailable(mixer.get(), &Mixer::outputUnavailable);
    voice->open(rampFile);
    voice->play();
    // Told on the mixer's own thread, never from inside the sound's.
    EXPECT_EQ(unavailable.count(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(unavailable.count(), 1);
    mixer->reportOutputUnavailable(); // it fails again, or disappears
    QCoreApplication::processEvents();
    EXPECT_EQ(unavailable.count(), 1);

    // The clock pulls on: the place moves and the sound is the file's.
    const std::vector<float> mix = pull(4800);
    // Pulling goes on while the sink fails: 4800 frames give sample 4799 and a position of 0.1 s.
    EXPECT_EQ(sampleOf(mix, 4799), ramp(4799));
    EXPECT_NEAR(voice->position(), 0.1, 1e-9);
}

TEST_F(MixerTest, ASentenceRendersExactlyItsFramesThenSilence) {
    voice->open(rampFile);
    voice->seek(0.5);
    voice->setEndFence(1.25);
    voice->play();
    // Seek 0.5 and fence 1.25 leave 0.75 s of frames to hear. Extra frames of kRate/10 are pulled
    // to show that nothing past the fence is rendered.
    const int length = int(0.75 * kRate);
    const std::vector<float> mix = pull(length + kRate / 10);
    for (int i = 0; i < length; ++i)
        ASSERT_EQ(sampleOf(mix, size_t(i)), ramp(kRate / 2 + i)) << "frame " << i;
    for (size_t i = size_t(length); i < mix.size() / 2; ++i)
        ASSERT_EQ(mix[2 * i], 0.0f) << "frame " << i << " is past End";
    // The position stops exactly on the fence, while the voice still counts as playing.
    EXPECT_DOUBLE_EQ(voice->position(), 1.25);
    EXPECT_TRUE(voice->isPlaying()) << "the end watch pauses, not the engine";
}

TEST_F(MixerTest, APlayAfterAPauseIsHeardThatLongAfterTheStopOnEnd) {
    voice->open(rampFile);
    voice->seek(0.5);
    voice->setEndFence(0.75);
    voice->play();
    // The fence at 0.75 is 0.25 s after the seek to 0.5, so the stop comes 0.25*kRate frames into
    // the mix.
    const int stop = int(0.25 * kRate); // the mix frame where End is reached
    pull(stop + 2400);
    // 2400 frames were pulled past the stop, which is 0.05 s.
    EXPECT_DOUBLE_EQ(voice->sinceFenceHeard(), 0.05);
    sink->setHeld(1200);
    // Frames the device still holds do not count as heard: 1200 held out of 2400 leaves 0.025 s.
    EXPECT_DOUBLE_EQ(voice->sinceFenceHeard(), 0.025) << "what the device holds is not heard";
    EXPECT_GE(voice->startDelay(), 0.025);
    sink->setHeld(0);

    // The pause's timer fired early; the sound waits for its frame.
    voice->seek(0.5);
    voice->setEndFence(0.75);
    voice->playAfterFence(0.2);
    EXPECT_LT(voice->sinceFenceHeard(), 0) << "a seek forgets the stop";
    // playAfterFence(0.2) starts the sound 0.2 s of frames after the stop. Since 2400 of those
    // frames have already passed, only 0.2*kRate - 2400 silent frames remain before the first ramp
    // sample.
    const int first = stop + int(0.2 * kRate) - (stop + 2400);
    const std::vector<float> mix = pull(first + 1000);
    for (int i = 0; i < first; ++i)
        ASSERT_EQ(mix[size_t(i) * 2], 0.0f) << "frame " << i << " is inside the pause";
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(sampleOf(mix, size_t(first + i)), ramp(kRate / 2 + i)) << "frame " << i;
    EXPECT_NEAR(voice->position(), 0.5 + 1000.0 / kRate, 1e-9);

    // Fired late: the moment has passed, the sound comes at once.
    pull(int(0.25 * kRate));
    voice->seek(0.5);
    voice->playAfterFence(0.001);
    // The delay of 0.001 s passed long ago, so the first frame pulled is already the seek target.
    const std::vector<float> late = pull(10);
    EXPECT_EQ(sampleOf(late, 0), ramp(kRate / 2));
}

TEST_F(MixerTest, ASeekLandsOnItsSample) {
    voice->open(rampFile);
    voice->play();
    pull(3000);
    // Targets that are not whole frames land on llround(target*kRate), and 0.0 goes back to the
    // first frame.
    for (double target : {2.0001, 0.25, 1.99999, 0.0}) {
        voice->seek(target);
        EXPECT_DOUBLE_EQ(voice->position(), target) << "the target at once";
        const std::vector<float> mix = pull(2000);
        const int64_t first = std::llround(target * kRate);
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(sampleOf(mix, size_t(i)), ramp(first + i)) << target << " frame " << i;
    }
}

TEST_F(MixerTest, PositionIsTheFrameHeardNow) {
    voice->open(rampFile);
    voice->seek(1.0);
    voice->play();
    pull(4800);
    sink->setHeld(0);
    // The position is the seek point plus the frames rendered minus those held: 1.0 + 4800 frames
    // = 1.1, and with 2400 held it is 1.05.
    EXPECT_DOUBLE_EQ(voice->position(), 1.1);
    sink->setHeld(2400); // the device still holds the last 50 ms
    EXPECT_DOUBLE_EQ(voice->position(), 1.05);
    voice->seek(2.0);
    EXPECT_DOUBLE_EQ(voice->position(), 2.0) << "nothing of the new place heard yet";
}

TEST_F(MixerTest, PauseKeepsThePlaceAndRendersSilence) {
    voice->open(rampFile);
    voice->play();
    pull(1000);
    voice->pause();
    const std::vector<float> silent = pull(500);
    // While paused the voice renders zeros but keeps its place; after 1000 frames it resumes with
    // ramp(1000).
    EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](float x) { return x == 0; }));
    voice->play();
    const std::vector<float> on = pull(10);
    EXPECT_EQ(sampleOf(on, 0), ramp(1000));
}

TEST_F(MixerTest, TheEndOfTheFileIsReportedOnce) {
    QSignalSpy spy(voice.get(), &AudioEngine::finished);
    voice->open(rampFile);
    voice->seek(2.9);
    voice->play();
    // 0.2 s is pulled from 2.9 s in a 3.0 s file, which runs past the end.
    pull(kRate / 5);
    ASSERT_TRUE(waitFor([&] { return spy.count() > 0; }));
    EXPECT_FALSE(spy.at(0).at(0).toBool());
    EXPECT_FALSE(voice->isPlaying());
    // The position stays exactly on the file's end, and more pulls emit nothing further.
    EXPECT_DOUBLE_EQ(voice->position(), 3.0);
    pull(1000);
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(MixerTest, VoicesAreMixedIntoOneStream) {
    auto other = mixer->createVoice();
    voice->open(rampFile);
    other->open(rampFile);
    voice->seek(1.0);
    other->seek(1.0);
    voice->play();
    other->play();
    // pull waits only for the fixture's voice, so this also waits for the second voice.
    ASSERT_TRUE(waitFor([&] { return mixer->decodedAhead(other.get(), 1000); }));
    const std::vector<float> mix = pull(1000);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(sampleOf(mix, size_t(i)), 2 * ramp(kRate + i)) << i;
}

// Zero crossings per second / 2.
double pitchOf(const std::vector<float>& mix, size_t from, size_t to) {
    // A sine crosses zero twice per cycle on the left channel, so crossings*kRate/(2*frames) gives
    // Hz. For example, 0.5 s of 440 Hz has 440 crossings, and 440*kRate/(2*kRate/2) = 440.
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i)
        crossings += (mix[2 * (i - 1)] < 0) != (mix[2 * i] < 0);
    return crossings * double(kRate) / (2.0 * double(to - from));
}

TEST_F(MixerTest, ASpeedChangeKeepsTheSoundContinuous) {
    const QString tone = dir.filePath("tone.wav");
    ASSERT_TRUE(writeTone(tone, 4.0, 440, kRate));
    voice->open(tone);
    voice->play();
    std::vector<float> mix = pull(kRate / 2);
    const double before = voice->position();
    voice->setRate(0.5);
    const std::vector<float> after = pull(kRate);
    mix.insert(mix.end(), after.begin(), after.end());
    // No hole: every 5 ms of the tone stays loud.
    const size_t block = kRate / 200;
    // Blocks of kRate/200 frames (5 ms) each need an RMS above 0.1, which a gap at the rate change
    // would break.
    for (size_t b = 0; b + block <= mix.size() / 2; b += block) {
        double sum = 0;
        for (size_t i = b; i < b + block; ++i)
            sum += double(mix[2 * i]) * mix[2 * i];
        ASSERT_GT(std::sqrt(sum / double(block)), 0.1) << "hole at frame " << b;
    }
    // The position moved on without a jump, and slower.
    const double now = voice->position();
    // kRate frames at rate 0.5 cover 0.5 s of the file, so the position must have moved on from
    // before by more than 0.5 s.
    EXPECT_GT(now, before + 0.5);
    EXPECT_LT(now, before + 0.5 + 0.15 + 0.01);
    // The pitch is kept.
    EXPECT_NEAR(pitchOf(mix, mix.size() / 2 - kRate / 2, mix.size() / 2), 440, 5);
}

// The power of `hz` in frames [from, to) of the mix (Goertzel).
double powerAt(const std::vector<float>& mix, size_t from, size_t to, double hz) {
    // Goertzel filter: k = 2cos(2πf/kRate); the last two states give the squared magnitude at hz,
    // divided by the frame count to compare spans of equal length.
    const double k = 2 * std::cos(2 * M_PI * hz / kRate);
    double s1 = 0, s2 = 0;
    for (size_t i = from; i < to; ++i) {
        const double s0 = mix[2 * i] + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return (s1 * s1 + s2 * s2 - k * s1 * s2) / double(to - from);
}

// At a rate other than 1 the stretcher works on windows of sound: were it
// given the sound around a sentence, the neighbours would be smeared into
// the sentence's first and last milliseconds.
TEST_F(MixerTest, AStretchedSentenceCarriesNothingOfItsNeighbours) {
    constexpr double kSentenceHz = 440, kNeighbourHz = 2500;
    const QString file = dir.filePath("three.wav");
    ASSERT_TRUE(writeSamples(file, 3.0, kRate, [&](int64_t i) {
        // Only 1 s to 2 s is at 440 Hz; the seconds around it are at 2500 Hz.
        const double hz = (i >= kRate && i < 2 * kRate) ? kSentenceHz : kNeighbourHz;
        return qint16(8000 * std::sin(2 * M_PI * hz * double(i) / kRate));
    }));
    for (double rate : {0.5, 2.0}) {
        voice->setRate(rate);
        voice->open(file);
        voice->seek(1.0);
        voice->setEndFence(2.0);
        voice->play();
        // At rate 0.5 one second of file fills 2*kRate frames, and at rate 2 it fills kRate/2.
        const size_t frames = size_t(kRate / rate);
        const std::vector<float> mix = pull(int(frames));
        const size_t edge = kRate / 50; // 20 ms
        const double middle = powerAt(mix, frames / 2, frames / 2 + edge, kSentenceHz);
        for (size_t from : {size_t(0), frames - edge}) {
            const double sentence = powerAt(mix, from, from + edge, kSentenceHz);
            const double neighbour = powerAt(mix, from, from + edge, kNeighbourHz);
            // In the first and last 20 ms the 2500 Hz power must be under a thousandth of the 440
            // Hz power. That 440 Hz power must also be at least half of what the middle 20 ms
            // holds.
            EXPECT_LT(neighbour, sentence / 1000) << "rate " << rate << ", frames from " << from;
            EXPECT_GT(sentence, middle / 2) << "rate " << rate << ", frames from " << from;
        }
        // The rate set before open stays on the voice; closing between rates starts each one from
        // a fresh file.
        voice->close();
    }
}

TEST_F(MixerTest, HalfSpeedRendersTwiceTheFramesUpToTheFence) {
    const QString tone = dir.filePath("tone.wav");
    ASSERT_TRUE(writeTone(tone, 4.0, 440, kRate));
    voice->setRate(0.5);
    voice->open(tone);
    voice->seek(1.0);
    voice->setEndFence(1.5);
    voice->play();
    // Half a second of file at rate 0.5 fills kRate frames. The extra kRate/10 frames show that
    // the fence ends the sound.
    const std::vector<float> mix = pull(kRate + kRate / 10);
    size_t last = 0;
    for (size_t i = 0; i < mix.size() / 2; ++i)
        if (mix[2 * i] != 0) last = i;
    // The last non-zero frame lies within 50 frames before kRate, so the stretch stops at the
    // fence and does not run past it.
    EXPECT_LT(last, size_t(kRate));
    EXPECT_GT(last, size_t(kRate) - 50);
    EXPECT_DOUBLE_EQ(voice->position(), 1.5);
    EXPECT_NEAR(pitchOf(mix, 2000, size_t(kRate) - 2000), 440, 5);
}

struct BrokenFile {
    const char* name;
    QByteArray bytes;
};

class MixerBrokenFile : public MixerTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(MixerBrokenFile, IsReportedOnceAndNothingBlocks) {
    const QString path = dir.filePath(GetParam().name);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The bytes are always written, even when empty, so each case has a real file.
        f.write(GetParam().bytes);
    }
    QSignalSpy spy(voice.get(), &AudioEngine::finished);
    voice->open(path);
    voice->seek(0.5);
    voice->play();
    // Pulls 480 frames at a time while waiting, so an error met only during rendering is still
    // reached. The loop gives up after 20 rounds.
    for (int i = 0; i < 20 && spy.isEmpty(); ++i) {
        sink->pull(480);
        QTest::qWait(20);
    }
    ASSERT_TRUE(waitFor([&] { return spy.count() > 0; }));
    // More pulls and waiting after the failure must not bring a second finished signal.
    sink->pull(4800);
    QTest::qWait(50);
    EXPECT_EQ(spy.count(), 1);
    // The next good file plays.
    voice->open(rampFile);
    voice->play();
    const std::vector<float> mix = pull(100);
    // The same voice plays the next good file from its start: frame 50 is ramp(50).
    EXPECT_EQ(sampleOf(mix, 50), ramp(50));
}

QByteArray truncatedWav() {
    WavFile::Pcm pcm;
    pcm.sampleRate = kRate;
    pcm.channels = 1;
    pcm.samples = QByteArray(kRate * 2, '\x10');
    // Encodes one second of 16-bit mono, then keeps the first 44 bytes plus kRate/2 bytes, a
    // quarter of the declared kRate*2 data bytes.
    return WavFile::encode(pcm).left(44 + kRate / 2);
}

QByteArray headerOnlyWav() {
    WavFile::Pcm pcm;
    pcm.sampleRate = kRate;
    pcm.channels = 1;
    // A valid encoding with no samples at all.
    return WavFile::encode(pcm);
}

INSTANTIATE_TEST_SUITE_P(Files, MixerBrokenFile,
                         ::testing::Values(BrokenFile{"zero.wav", QByteArray("")},
                                           BrokenFile{"noise.mp3", QByteArray(3000, '\x55')},
                                           BrokenFile{"empty.wav", headerOnlyWav()},
                                           BrokenFile{"truncated.wav", truncatedWav()}),
                         [](const auto& info) {
                             return QString(info.param.name).section('.', 0, 0).toStdString();
                         });

TEST(ClockMixer, TheClockAdvancesWithoutADevice) {
    // With no output device, the mixer's own clock still renders frames in real time, so both the
    // position and framesRendered grow.
    Mixer mixer(Mixer::Output::None);
    auto voice = mixer.createVoice();
    QTemporaryDir dir;
    const QString tone = dir.filePath("tone.wav");
    ASSERT_TRUE(writeTone(tone, 2.0));
    voice->open(tone);
    voice->play();
    EXPECT_TRUE(waitFor([&] { return voice->position() > 0.2; }));
    EXPECT_GT(mixer.framesRendered(), int64_t(0.2 * kRate));
}

} // namespace
