/*
 * Drives the sentence repeat cycle through the study window's playback controls with a fake audio
 * engine. The tests tick the 30 ms end watch and the pause timer by calling their handlers
 * directly. Each test sets a read count and a pause text, starts a play through the session or a
 * button, and moves the engine's position to the sentence end. It then checks the timers,
 * PlayCount and the engine's recorded calls such as "seek:1" and "play". Further cases cover
 * stops, lenient reading of the selectors, speed captions, player kind 1 timing, per-mode memories
 * and the playEnded signal.
 */
#include "PlaybackRig.h"
#include "Ui.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

struct CycleTest : ::testing::Test {
    PlaybackRig rig;
    void SetUp() override {
        rig.player.LessonAudioPath = "lesson.mp3";
        rig.player.VoiceOpen();
        // The sentence runs from 1.0 to 2.5 s, which is why every play below begins with "seek:1"
        // and reachEnd moves the position to 2.5.
        rig.player.setSentenceTimes(1.0, 2.5);
        // Clearing after the open leaves only the calls each test makes.
        rig.engine.calls.clear();
    }
    // The session parses both texts and its parsed pause is also handed to the cycle, so the pause
    // timer's interval follows the same reading; for example "2" gives 2010 ms.
    void setRepeats(const QString& count, const QString& pause) {
        rig.session.setRepeatTexts(count, pause);
        rig.cycle()->setPauseSeconds(rig.session.pauseSeconds());
    }
    // The engine passes the sentence's end and the 30 ms watch notices it.
    void reachEnd() {
        rig.engine.setPosition(2.5);
        // Calling the handler instead of waiting lets the test decide exactly when the watch looks
        // at the position.
        rig.cycle()->EndWatchTimer_Timer();
    }
    // No play is being watched and no pause is counting down, so nothing more starts by itself.
    bool idle() {
        return !rig.cycle()->endWatchTimer()->isActive() && !rig.cycle()->pauseTimer()->isActive();
    }
};

TEST_F(CycleTest, ReadCountThreeWithPauseTwoPlaysThreeTimesThenIdles) {
    // Read count 3 and pause 2 s: the pause timer is expected at 2 × 1000 + 10 = 2010 ms after
    // each play.
    setRepeats("3", "2");
    QTest::mouseClick(rig.presenter->Command4, Qt::LeftButton);
    EXPECT_TRUE(rig.cycle()->endWatchTimer()->isActive());
    EXPECT_EQ(rig.cycle()->endWatchTimer()->interval(), 30);
    EXPECT_EQ(rig.engine.calls, QStringList({"seek:1", "play"}));

    for (int play = 1; play <= 3; ++play) {
        rig.engine.setPosition(2.4); // not there yet
        // At 2.4 s the end (2.5) is not reached, so the watch keeps running and PlayCount still
        // holds only the plays finished before this one.
        rig.cycle()->EndWatchTimer_Timer();
        ASSERT_TRUE(rig.cycle()->endWatchTimer()->isActive());
        ASSERT_EQ(rig.cycle()->PlayCount, play - 1);

        reachEnd();
        EXPECT_EQ(rig.cycle()->PlayCount, play);
        EXPECT_FALSE(rig.cycle()->endWatchTimer()->isActive());
        // Reaching the end counts the play, stops the watch and the engine, and starts the pause,
        // also after the third play.
        ASSERT_TRUE(rig.cycle()->pauseTimer()->isActive());
        EXPECT_EQ(rig.cycle()->pauseTimer()->interval(), 2010);
        EXPECT_FALSE(rig.engine.playing);
        // The pause's end seeks to 1 and plays again while PlayCount is below 3; after the third
        // play it starts nothing.
        rig.cycle()->PauseTimer_Timer();
    }
    EXPECT_TRUE(idle());
    EXPECT_EQ(rig.cycle()->PlayCount, 3);
    // Three plays and three seeks: the click's first play and two started by pauses.
    EXPECT_EQ(rig.engine.count("play"), 3);
    EXPECT_EQ(rig.engine.count("seek:1"), 3);

    // Pressing play again after the repeats plays once more, without repeats.
    rig.session.PlaySentence();
    reachEnd();
    rig.cycle()->PauseTimer_Timer();
    EXPECT_TRUE(idle());
    EXPECT_EQ(rig.engine.count("play"), 4);
}

TEST_F(CycleTest, ThePauseIsHeardFromTheStopOnEndToTheNextSound) {
    setRepeats("2", "0.5");
    rig.session.PlaySentence();
    EXPECT_EQ(rig.engine.playAfter, -1) << "the first play is at once";
    // The watch notices End 20 ms after it was heard; a play takes 45 ms to
    // be heard. The timer runs that much (and a 30 ms margin) shorter ...
    rig.engine.fenceHeardAgo = 0.020;
    rig.engine.delay = 0.045;
    reachEnd();
    ASSERT_TRUE(rig.cycle()->pauseTimer()->isActive());
    // A 0.5 s pause alone gives 510 ms; subtracting the 20 ms since the stop was heard, the 45 ms
    // play delay and the 30 ms margin leaves 415 ms.
    EXPECT_EQ(rig.cycle()->pauseTimer()->interval(), 510 - 20 - 45 - 30);
    // ... and the engine places the next play 510 ms after the stop.
    rig.cycle()->PauseTimer_Timer();
    // The engine places the play 0.51 s after the stop, so the pause heard is the full 510 ms even
    // though the timer ran shorter.
    EXPECT_DOUBLE_EQ(rig.engine.playAfter, 0.51);
    EXPECT_EQ(rig.engine.count("play"), 2);

    // A lead longer than the pause starts the next play at once.
    rig.session.PlaySentence();
    rig.engine.fenceHeardAgo = 0.9;
    reachEnd();
    // 510 - 900 - 45 - 30 is negative, and the interval is held at 0 rather than going below it.
    EXPECT_EQ(rig.cycle()->pauseTimer()->interval(), 0);

    // Without a stop at the fence (the file ended first) nothing places the
    // next play: the pause runs in full.
    rig.cycle()->PauseTimer_Timer();
    rig.engine.fenceHeardAgo = -1;
    reachEnd();
    // With no lead to subtract, the interval is the plain 0.5 × 1000 + 10.
    EXPECT_EQ(rig.cycle()->pauseTimer()->interval(), 510);
}

TEST_F(CycleTest, StopDuringThePauseLeavesTheRepeatsRunning) {
    setRepeats("3", "2");
    rig.session.PlaySentence();
    reachEnd();
    ASSERT_TRUE(rig.cycle()->pauseTimer()->isActive());

    // The stop ends the watch of the current play but leaves the pause timer, so the two remaining
    // plays still sound.
    rig.session.stop();
    EXPECT_FALSE(rig.cycle()->endWatchTimer()->isActive());
    EXPECT_TRUE(rig.cycle()->pauseTimer()->isActive()); // the documented quirk

    rig.cycle()->PauseTimer_Timer(); // the second play follows
    EXPECT_EQ(rig.engine.count("play"), 2);
    reachEnd();
    rig.cycle()->PauseTimer_Timer(); // and the third
    reachEnd();
    rig.cycle()->PauseTimer_Timer();
    EXPECT_EQ(rig.engine.count("play"), 3);
    EXPECT_TRUE(idle());
}

TEST_F(CycleTest, StopWhilePlayingEndsTheCycle) {
    setRepeats("3", "0");
    rig.session.PlaySentence();
    rig.session.stop();
    EXPECT_TRUE(idle());
    // The engine's last call is pause, and with both timers off no further play follows.
    EXPECT_EQ(rig.engine.calls.last(), "pause");
}

TEST_F(CycleTest, SelectorsAreReadLeniently) {
    struct Case {
        QString count, pause;
        int plays, intervalMs;
    };
    // Each case is count text, pause text, expected plays and expected interval. Counts "0", ""
    // and "abc" give one play and "2 " and "2x" give two; pauses "", "x" and "0" read as 0 (10
    // ms), and "0.5s" as 0.5 (510 ms).
    const Case cases[] = {{"0", "0", 1, 10},   {"", "", 1, 10},        {"2 ", "1", 2, 1010},
                          {"abc", "x", 1, 10}, {"2x", "0.5s", 2, 510}, {"1", "60", 1, 60010}};
    for (const Case& c : cases) {
        rig.engine.calls.clear();
        // Each case starts its count from 0 rather than from what the previous case left.
        rig.cycle()->PlayCount = 0;
        setRepeats(c.count, c.pause);
        EXPECT_EQ(rig.cycle()->pauseTimer()->interval(), c.intervalMs) << c.pause.toStdString();
        rig.session.PlaySentence();
        // Each round ends one play and its pause; five rounds is more than any case needs, and the
        // bound keeps a cycle that never idles from looping forever.
        for (int i = 0; i < 5 && !idle(); ++i) {
            reachEnd();
            rig.cycle()->PauseTimer_Timer();
        }
        EXPECT_TRUE(idle());
        EXPECT_EQ(rig.engine.count("play"), c.plays) << c.count.toStdString();
    }
}

TEST_F(CycleTest, SpeedCaptionsSetTheRateAndOneMark) {
    auto* fast = rig.named<QLabel>("Label20_2");
    ASSERT_NE(fast, nullptr);
    QTest::mouseClick(fast, Qt::LeftButton);
    // Label20_2 sets rate 2.0 and checks Option3, leaving Option2 unchecked.
    EXPECT_DOUBLE_EQ(rig.engine.rate, 2.0);
    EXPECT_TRUE(rig.named<QRadioButton>("Option3")->isChecked());
    EXPECT_FALSE(rig.named<QRadioButton>("Option2")->isChecked());

    rig.session.PlaySentence();
    rig.engine.calls.clear();
    QTest::mouseClick(rig.named<QLabel>("Label20_1"), Qt::LeftButton);
    // A second click on the same caption keeps the rate and still leaves one mark.
    QTest::mouseClick(rig.named<QLabel>("Label20_1"), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(rig.engine.rate, 1.0);
    // The playing sentence is not restarted.
    EXPECT_EQ(rig.engine.count("seek:1"), 0);
    EXPECT_EQ(rig.engine.count("play"), 0);
    // A mark is an Image9 label whose picture equals t.jpg; exactly one of the three may carry it.
    const QImage on = rig.pictures.bitmap("t.jpg").toImage();
    int marks = 0;
    for (int k = 0; k < 3; ++k)
        marks += rig.named<QLabel>(Ui::arrayName("Image9", k))->pixmap().toImage() == on;
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(rig.session.speed(), 1);

    QTest::mouseClick(rig.named<QLabel>("Label20_0"), Qt::LeftButton);
    // Label20_0 gives 0.5, Label20_1 gives 1.0 and Label20_2 gives 2.0.
    EXPECT_DOUBLE_EQ(rig.engine.rate, 0.5);
}

TEST(CycleKindOne, TimesAreWholeMillisecondsAndSpeedIsIgnored) {
    // Kind 1 keeps sentence times in whole milliseconds, so 12.34 s is stored as 12340, while the
    // engine is still sought in seconds.
    PlaybackRig rig(1);
    rig.player.LessonAudioPath = "lesson.mp3";
    rig.player.VoiceOpen();
    rig.player.setSentenceTimes(12.34, 13.0);
    EXPECT_DOUBLE_EQ(rig.player.SentenceStart, 12340);
    rig.engine.calls.clear();
    rig.session.PlaySentence();
    EXPECT_EQ(rig.engine.calls, QStringList({"seek:12.34", "play"}));
    rig.engine.setPosition(12.999);
    rig.cycle()->EndWatchTimer_Timer();
    // 12.999 is below 13.0, so the watch keeps running until the position reaches the end.
    EXPECT_TRUE(rig.cycle()->endWatchTimer()->isActive());
    rig.engine.setPosition(13.0);
    rig.cycle()->EndWatchTimer_Timer();
    EXPECT_EQ(rig.cycle()->PlayCount, 1);
    QTest::mouseClick(rig.named<QLabel>("Label20_2"), Qt::LeftButton);
    // With kind 1 the speed caption sends no rate to the engine, yet Option3 is still marked.
    EXPECT_EQ(rig.engine.count("rate:2"), 0);
    EXPECT_TRUE(rig.named<QRadioButton>("Option3")->isChecked());
}

TEST_F(CycleTest, ChoicesAreRememberedPerMode) {
    auto* combo2 = rig.playback->Combo2();
    auto* combo3 = rig.playback->Combo3();
    struct Case {
        int mode;
        bool study, browse;
    };
    // Mode 1 writes the choice to the Study memory, mode 2 to the Browse memory and mode 5 to
    // neither; the "-" values show which field was written.
    for (const Case c : {Case{1, true, false}, Case{2, false, true}, Case{5, false, false}}) {
        rig.session.setMode(StudyMode(c.mode));
        rig.session.ReadTimesStudy = rig.session.ReadTimesBrowse = "-";
        rig.session.PauseSecsStudy = rig.session.PauseSecsBrowse = "-";
        rig.cycle()->PlayCount = 2;
        // Index 4 plus one Down key selects "5", and the choice also resets PlayCount from 2 to 0.
        combo2->setCurrentIndex(4);
        combo2->setFocus();
        QTest::keyClick(combo2, Qt::Key_Down); // the learner picks "5"
        EXPECT_EQ(combo2->currentText(), "5");
        EXPECT_EQ(rig.cycle()->PlayCount, 0);
        EXPECT_EQ(rig.session.ReadTimesStudy, c.study ? "5" : "-");
        EXPECT_EQ(rig.session.ReadTimesBrowse, c.browse ? "5" : "-");
        combo3->setCurrentIndex(11);
        combo3->setFocus();
        // Index 11 plus Down selects "30", giving 30 × 1000 + 10 = 30010 ms in every mode.
        QTest::keyClick(combo3, Qt::Key_Down); // "30"
        EXPECT_EQ(rig.session.PauseSecsStudy, c.study ? "30" : "-");
        EXPECT_EQ(rig.session.PauseSecsBrowse, c.browse ? "30" : "-");
        EXPECT_EQ(rig.cycle()->pauseTimer()->interval(), 30010);
    }
}

TEST_F(CycleTest, EveryPlayThatReachesTheEndIsReportedOnce) {
    // The compare panel listens for the end to play the recording.
    int ended = 0;
    QObject::connect(rig.cycle(), &SentenceCycle::playEnded, [&] { ++ended; });
    rig.session.PlaySentence();
    // One reached end emits playEnded exactly once.
    reachEnd();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(rig.cycle()->endWatchTimer()->isActive()); // nothing more to notice
}

} // namespace
