// The sound module loaded at run time, as the programs load it: on a thread
// of its own, with what was asked for meanwhile carried out when it arrives;
// and the program without it, which goes on silently and says so once.
// Each case runs in a process of its own (ctest), so each loads afresh.
#include "AudioEngine.h"
#include "ImportDialog.h"
#include "MediaBackend.h"
#include "MediaLibrary.h"
#include "Mixer.h"
#include "TestTone.h"
#include "VoiceRecorder.h"
#include "WavFile.h"
#include "WordSpeech.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr int kRate = Mixer::kRate;

double loudness(const std::vector<float>& mix) {
    double sum = 0;
    for (float v : mix)
        sum += double(v) * v;
    return mix.empty() ? 0 : std::sqrt(sum / double(mix.size()));
}

class WithoutModule : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        MediaLibrary::setModulePath(dir.filePath("spoken-media.so"));
        tone = dir.filePath("tone.wav");
        ASSERT_TRUE(writeTone(tone, 1.0, 440, kRate));
    }
    QTemporaryDir dir;
    QString tone;
};

TEST_F(WithoutModule, FilesFailOnceAndTheLearnerIsToldOnce) {
    Mixer mixer; // the device, as the programs have it
    QSignalSpy unavailable(&mixer, &Mixer::outputUnavailable);
    auto voice = mixer.createVoice();
    QSignalSpy finished(voice.get(), &AudioEngine::finished);
    voice->open(tone);
    voice->play();
    MediaLibrary::finishLoading();
    EXPECT_TRUE(MediaLibrary::unavailable());
    EXPECT_FALSE(MediaLibrary::failure().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() >= 1 && unavailable.count() >= 1; }));
    QCoreApplication::processEvents();
    ASSERT_EQ(finished.count(), 1);
    EXPECT_TRUE(finished.at(0).at(0).toBool()); // a failure
    EXPECT_FALSE(voice->hasFile());
    EXPECT_EQ(voice->position(), 0.0);

    // The next file fails the same way, once; the notice is not repeated.
    auto second = mixer.createVoice();
    QSignalSpy secondFinished(second.get(), &AudioEngine::finished);
    second->open(tone);
    ASSERT_TRUE(QTest::qWaitFor([&] { return secondFinished.count() >= 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(secondFinished.count(), 1);
    EXPECT_TRUE(secondFinished.at(0).at(0).toBool());
    EXPECT_EQ(unavailable.count(), 1);
}

TEST_F(WithoutModule, ABrokenFileIsNoModule) {
    QFile broken(dir.filePath("spoken-media.so"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a shared object");
    broken.close();
    Mixer mixer;
    QSignalSpy unavailable(&mixer, &Mixer::outputUnavailable);
    mixer.start();
    MediaLibrary::finishLoading();
    EXPECT_TRUE(MediaLibrary::unavailable());
    ASSERT_TRUE(QTest::qWaitFor([&] { return unavailable.count() >= 1; }));
    // The sound goes on into a clock: positions move as with a device.
    EXPECT_TRUE(QTest::qWaitFor([&] { return mixer.sink()->framesHeard() > 0; }));
}

TEST_F(WithoutModule, NoMicrophoneNoSpeechAndTheImportSaysWhy) {
    auto microphone = createMicrophoneSource();
    EXPECT_FALSE(microphone->available()); // starts the load
    MediaLibrary::finishLoading();
    EXPECT_FALSE(microphone->available());
    EXPECT_FALSE(microphone->start());

    WordSpeech speech(createEspeakSynthesiser());
    QSignalSpy failed(&speech, &WordSpeech::failed);
    speech.request(QStringLiteral("hello"), dir.filePath("Word/h/synth/hello.wav"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed.count() == 1; }));
    EXPECT_FALSE(QFile::exists(dir.filePath("Word/h/synth/hello.wav")));

    ImportRunner runner;
    std::vector<ImportResult> done;
    QObject::connect(&runner, &ImportRunner::finished,
                     [&](const ImportResult& result) { done.push_back(result); });
    ImportRequest request;
    request.folder = dir.path();
    request.book = QStringLiteral("Mine");
    request.audio = tone;
    request.text = tone;
    runner.start(request);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.size() == 1; }));
    const ImportResult& result = done.front();
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.cancelled);
    EXPECT_TRUE(result.error.contains(QStringLiteral("sound module")))
        << result.error.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("book/Mine")));
}

class WithModule : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        MediaLibrary::setModulePath(QStringLiteral(SPOKEN_MEDIA_MODULE));
        tone = dir.filePath("tone.wav");
        ASSERT_TRUE(writeTone(tone, 2.0, 440, kRate));
        auto s = std::make_unique<ManualFrameSink>();
        sink = s.get();
        mixer = std::make_unique<Mixer>(std::move(s));
    }
    QTemporaryDir dir;
    QString tone;
    ManualFrameSink* sink = nullptr;
    std::unique_ptr<Mixer> mixer;
};

TEST_F(WithModule, WhatWasAskedBeforeItArrivedPlaysFromTheExactPlace) {
    auto voice = mixer->createVoice();
    voice->open(tone); // starts the load: the mixer runs
    voice->seek(0.5);
    voice->play();
    // Nothing is known on the GUI thread until the event loop delivers it;
    // the position meanwhile is the place asked for.
    EXPECT_EQ(MediaLibrary::backend(), nullptr);
    EXPECT_DOUBLE_EQ(voice->position(), 0.5);

    MediaLibrary::finishLoading();
    ASSERT_NE(MediaLibrary::backend(), nullptr) << MediaLibrary::failure().toStdString();
    EXPECT_DOUBLE_EQ(voice->position(), 0.5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return mixer->decodedAhead(voice.get(), 4800); }));
    const std::vector<float> mix = sink->pull(4800);
    EXPECT_GT(loudness(mix), 0.05);
    EXPECT_NEAR(voice->position(), 0.6, 1e-9);
}

TEST_F(WithModule, AFileThatCannotBeReadFailsThroughTheModule) {
    MediaLibrary::load();
    MediaLibrary::finishLoading();
    ASSERT_NE(MediaLibrary::backend(), nullptr) << MediaLibrary::failure().toStdString();
    const QString junk = dir.filePath("junk.mp3");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    auto voice = mixer->createVoice();
    QSignalSpy finished(voice.get(), &AudioEngine::finished);
    voice->open(junk);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }));
    EXPECT_TRUE(finished.at(0).at(0).toBool());
}

TEST_F(WithModule, AWordIsSpokenThroughTheModule) {
    WordSpeech speech(createEspeakSynthesiser());
    QSignalSpy ready(&speech, &WordSpeech::ready);
    QSignalSpy failed(&speech, &WordSpeech::failed);
    const QString path = dir.filePath("Word/h/synth/hello.wav");
    speech.request(QStringLiteral("hello"), path); // the speech thread loads the module
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready.count() + failed.count() == 1; }, 20000));
    ASSERT_EQ(ready.count(), 1) << MediaLibrary::failure().toStdString();
    const auto pcm = WavFile::read(path);
    ASSERT_TRUE(pcm.has_value());
    EXPECT_GT(pcm->samples.size(), 1000);
}

// A program that quits while the module is still loading waits for the
// loader and ends cleanly.
TEST(QuitWhileLoading, EndsCleanly) {
    for (int i = 0; i < 3; ++i) {
        QProcess probe;
        probe.start(QStringLiteral(QUIT_PROBE), {QStringLiteral(SPOKEN_MEDIA_MODULE)});
        ASSERT_TRUE(probe.waitForFinished(30000));
        EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    }
}

} // namespace
