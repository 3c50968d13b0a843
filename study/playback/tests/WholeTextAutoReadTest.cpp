/*
 * Drives reading the whole lesson aloud through the whole-text panel's Command6 and Command7
 * buttons, row clicks and tab changes, on a WholeTextRig with a fake engine. Each test loads a
 * lesson of n sentences, sets the Browse read count and pause, and enters tab 2. It then steps the
 * cycle by ending plays and pauses itself. Checks cover the button captions and enabling, the
 * reading state, ReadRow, which row's Line3 is shown, the engine's play calls and the list's
 * scroll position.
 */
#include "WholeTextRig.h"

#include <QComboBox>
#include <QPushButton>

namespace {

struct ReadingTest : ::testing::Test {
    WholeTextRig rig;
    // Initialized after rig, which is declared first, so the panels already exist.
    QPushButton* command6 = rig.panels->Command6;
    QPushButton* command7 = rig.panels->Command7;
    void start(int sentences, const char* readTimes, const char* pauseSecs) {
        rig.load(lessonOf(sentences), sentences);
        rig.session.ReadTimesBrowse = readTimes;
        rig.session.PauseSecsBrowse = pauseSecs;
        // Tab 2 loads the Browse memory just set, so the texts take effect there.
        rig.tab(2);
    }
    int underlined() const {
        int row = 0, n = 0;
        for (int i = 1; i <= rig.rows()->count(); ++i)
            if (Ui::shown(rig.rows()->row(i).Line3)) row = i, ++n;
        // Returns the one shown row, 0 when no row is shown, and -1 when several are.
        return n == 1 ? row : (n == 0 ? 0 : -1);
    }
    // One play of the current row to its end, then its pause.
    void playThrough() {
        // Asserts that a play is being watched, ends it, asserts that the pause follows, and ends
        // that too.
        ASSERT_TRUE(rig.cycle()->endWatchTimer()->isActive());
        rig.reachEnd();
        ASSERT_TRUE(rig.cycle()->pauseTimer()->isActive());
        rig.pauseEnds();
    }
    QString caption(const char* utf8) const { return QString::fromUtf8(utf8); }
};

TEST_F(ReadingTest, TheWholeLessonIsReadWithItsRepeatsThenIdle) {
    start(3, "2", "1");
    // Read count 2 with a 1 s pause: 1 × 1000 + 10 = 1010 ms.
    EXPECT_EQ(rig.cycle()->pauseTimer()->interval(), 1010);
    rig.click(command6);
    // Starting changes Command6's caption and enables Command7.
    EXPECT_EQ(command6->text(), caption(" 停止朗读(&S)"));
    EXPECT_TRUE(command7->isEnabled());
    EXPECT_EQ(rig.session.reading(), StudySession::Reading::Reading);
    QStringList starts;
    for (int row = 1; row <= 3; ++row) {
        for (int play = 1; play <= 2; ++play) {
            SCOPED_TRACE(QString("row %1 play %2").arg(row).arg(play).toStdString());
            EXPECT_EQ(rig.session.ReadRow, row);
            EXPECT_EQ(underlined(), row);
            EXPECT_DOUBLE_EQ(rig.player.SentenceStart, row);
            starts << QString::number(rig.player.SentenceStart);
            playThrough();
        }
    }
    // Each row is played twice from its own start before the reading moves on.
    EXPECT_EQ(starts, QStringList({"1", "1", "2", "2", "3", "3"}));
    EXPECT_EQ(rig.engine.count("play"), 6);
    EXPECT_EQ(command6->text(), caption(" 全文朗读(&R)"));
    // After the last row, Command6's caption returns and Command7 is disabled again.
    EXPECT_FALSE(command7->isEnabled());
    EXPECT_EQ(underlined(), 0);
    EXPECT_TRUE(rig.idle());
    EXPECT_EQ(rig.session.reading(), StudySession::Reading::Idle);
    // The next press starts again at row 1.
    rig.click(command6);
    EXPECT_EQ(rig.session.ReadRow, 1);
    EXPECT_DOUBLE_EQ(rig.player.SentenceStart, 1.0);
}

TEST_F(ReadingTest, ReadCountZeroReadsEveryRowOnce) {
    start(3, "0", "0");
    rig.click(command6);
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(rig.session.ReadRow, row);
        playThrough();
    }
    EXPECT_EQ(rig.engine.count("play"), 3);
    EXPECT_EQ(command6->text(), caption(" 全文朗读(&R)"));
}

TEST_F(ReadingTest, PauseStopStartBeginsAtRowOneStillSayingContinue) {
    start(5, "1", "0");
    rig.click(command6);
    playThrough(); // row 2 now
    ASSERT_EQ(rig.session.ReadRow, 2);
    rig.click(command7);
    // Command7 pauses: its caption changes and the engine stops.
    EXPECT_EQ(command7->text(), caption(" 继续朗读(&A)"));
    EXPECT_FALSE(rig.engine.playing);
    EXPECT_EQ(rig.session.reading(), StudySession::Reading::Paused);
    rig.click(command6); // stop
    EXPECT_EQ(command6->text(), caption(" 全文朗读(&R)"));
    EXPECT_FALSE(command7->isEnabled());
    // Stopping disables Command7 but leaves its caption as it was while paused.
    EXPECT_EQ(command7->text(), caption(" 继续朗读(&A)"));
    EXPECT_FALSE(rig.cycle()->endWatchTimer()->isActive());
    EXPECT_EQ(underlined(), 0);
    rig.click(command6); // start
    EXPECT_EQ(rig.session.ReadRow, 1);
    EXPECT_DOUBLE_EQ(rig.player.SentenceStart, 1.0);
    EXPECT_TRUE(command7->isEnabled());
    EXPECT_EQ(command7->text(), caption(" 继续朗读(&A)"));
    // Restarting begins at row 1 with the list at the top and Command7 enabled, still showing the
    // paused caption.
    EXPECT_EQ(rig.scroll()->listTop(), 0);
    rig.engine.calls.clear();
    rig.click(command7);
    EXPECT_EQ(command7->text(), caption(" 暂停朗读(&P)"));
    // Command7 then continues with a bare play, without a seek, and its caption changes.
    EXPECT_EQ(rig.engine.calls, QStringList({"play"}));
}

// 暂停朗读 pressed between two rows holds the reading until 继续朗读: the
// pause that runs out meanwhile starts nothing.
TEST_F(ReadingTest, PauseBetweenTwoRowsHoldsTheReadingUntilContinue) {
    start(3, "1", "1");
    rig.click(command6);
    rig.reachEnd(); // row 1 has played; its pause runs
    ASSERT_TRUE(rig.cycle()->pauseTimer()->isActive());
    rig.click(command7);
    EXPECT_EQ(command7->text(), caption(" 继续朗读(&A)"));
    const int plays = rig.engine.count("play");
    // The pause runs out while paused, yet no play starts and ReadRow stays 1.
    rig.pauseEnds();
    EXPECT_EQ(rig.engine.count("play"), plays) << "no row plays while paused";
    EXPECT_EQ(rig.session.ReadRow, 1);
    EXPECT_FALSE(rig.cycle()->endWatchTimer()->isActive());
    rig.click(command7);
    EXPECT_EQ(command7->text(), caption(" 暂停朗读(&P)"));
    // Continuing moves to row 2, plays it once and underlines it.
    EXPECT_EQ(rig.session.ReadRow, 2);
    EXPECT_DOUBLE_EQ(rig.player.SentenceStart, 2.0);
    EXPECT_EQ(rig.engine.count("play"), plays + 1);
    EXPECT_EQ(underlined(), 2);
}

// Between two plays of a row the pause holds as well; a stop then lets the
// remaining plays of the row sound, as a stop in the pause always does, but
// the reading does not go on.
TEST_F(ReadingTest, PauseBetweenRepeatsHoldsAndAStopLetsTheRepeatsSound) {
    start(3, "3", "1");
    rig.click(command6);
    rig.reachEnd();
    rig.click(command7); // paused in the pause after play 1 of row 1
    rig.pauseEnds();
    const int plays = rig.engine.count("play");
    EXPECT_FALSE(rig.cycle()->endWatchTimer()->isActive());
    // Stopping now releases the held repeat, so play 2 of row 1 starts at once.
    rig.click(command6); // stop
    EXPECT_EQ(rig.engine.count("play"), plays + 1) << "play 2 of row 1 sounds";
    EXPECT_DOUBLE_EQ(rig.player.SentenceStart, 1.0);
    playThrough(); // play 3
    rig.reachEnd();
    rig.pauseEnds();
    EXPECT_TRUE(rig.idle());
    // After play 3 and its pause, ReadRow is 0 and no row 2 follows.
    EXPECT_EQ(rig.session.ReadRow, 0);
    EXPECT_EQ(rig.engine.count("play"), plays + 2) << "the reading does not go on";
}

TEST_F(ReadingTest, APlayIconClickPlaysThatRowAndTheReadingGoesOnFromItsOwnRow) {
    start(6, "1", "0");
    rig.click(command6);
    playThrough();
    ASSERT_EQ(rig.session.ReadRow, 2);
    // Image2 element 5 plays row 5 and underlines it, but ReadRow stays 2, so the reading goes on
    // from row 3 afterwards.
    rig.click(rig.element("Image2", 5));
    EXPECT_DOUBLE_EQ(rig.player.SentenceStart, 5.0);
    EXPECT_EQ(underlined(), 5);
    EXPECT_EQ(rig.session.ReadRow, 2);
    playThrough();
    EXPECT_EQ(rig.session.ReadRow, 3);
    EXPECT_DOUBLE_EQ(rig.player.SentenceStart, 3.0);
    EXPECT_EQ(underlined(), 3);
}

TEST_F(ReadingTest, AnEnglishLineClickMakesTheReadingContinueAfterThatRow) {
    start(6, "1", "0");
    rig.click(command6);
    // Label6 element 4 moves ReadRow itself to 4, so row 5 follows.
    rig.click(rig.element("Label6", 4));
    EXPECT_EQ(rig.session.ReadRow, 4);
    EXPECT_DOUBLE_EQ(rig.player.SentenceStart, 4.0);
    playThrough();
    EXPECT_EQ(rig.session.ReadRow, 5);
    EXPECT_DOUBLE_EQ(rig.player.SentenceStart, 5.0);
}

TEST_F(ReadingTest, AClickOnTheListBackgroundStops) {
    start(4, "1", "0");
    rig.click(command6);
    rig.click(command7);
    // The point lies at the list's left edge, just inside the top of row 2's English line; the
    // click stops the reading and resets both captions.
    QTest::mouseClick(rig.panels->Picture2, Qt::LeftButton, {},
                      QPoint(2, px(rig.rows()->row(2).english.top) + 2));
    EXPECT_EQ(command6->text(), caption(" 全文朗读(&R)"));
    EXPECT_EQ(command7->text(), caption(" 暂停朗读(&P)"));
    EXPECT_FALSE(command7->isEnabled());
    EXPECT_FALSE(rig.cycle()->endWatchTimer()->isActive());
    EXPECT_EQ(underlined(), 0);
}

TEST_F(ReadingTest, AStopDuringThePauseLetsTheRepeatsSoundButNotTheNextRow) {
    start(3, "2", "1");
    rig.click(command6);
    rig.reachEnd(); // pause after the first play of row 1
    rig.click(command6);
    rig.pauseEnds();
    // The pending repeat of row 1 still plays after the stop, but nothing after it does.
    EXPECT_TRUE(rig.cycle()->endWatchTimer()->isActive()); // second play of row 1
    EXPECT_DOUBLE_EQ(rig.player.SentenceStart, 1.0);
    playThrough();
    EXPECT_TRUE(rig.idle());
    EXPECT_EQ(rig.engine.count("play"), 2);
}

TEST_F(ReadingTest, AnyTabChangeStops) {
    // Every other tab is tried, and returning to tab 2 shows the reading still stopped with no
    // pause pending.
    for (int k : {1, 3, 4, 5, 8}) {
        start(4, "1", "0");
        rig.click(command6);
        rig.tab(k);
        EXPECT_EQ(command6->text(), caption(" 全文朗读(&R)")) << k;
        EXPECT_FALSE(command7->isEnabled()) << k;
        rig.tab(2);
        EXPECT_EQ(command6->text(), caption(" 全文朗读(&R)")) << k;
        EXPECT_FALSE(rig.cycle()->pauseTimer()->isActive());
    }
}

TEST_F(ReadingTest, TheRowBeingReadIsKeptInViewByHalfViewports) {
    start(60, "1", "0");
    WholeTextScroll* scroll = rig.scroll();
    const int vh = scroll->viewportHeight();
    rig.click(command6);
    int expectedTop = 0;
    for (int row = 1; row <= 60; ++row) {
        ASSERT_EQ(rig.session.ReadRow, row);
        ASSERT_EQ(scroll->listTop(), expectedTop) << row;
        playThrough();
        if (row == 60) break;
        const TwipsBox& next = rig.rows()->row(row + 1).english;
        // When the next row's English bottom would pass the viewport, the list moves up by half a
        // viewport if at least half a viewport of list remains below, or else to its end. With vh
        // 400 and list height 1000, top 0 leaves 600 below and goes to -200, then -400, and at
        // -400 leaves 200 and goes to -600.
        if (next.top + expectedTop + next.height > vh) {
            // rest is how much of the list lies below the viewport's bottom.
            const int rest = scroll->listHeight() - vh + expectedTop;
            expectedTop = rest >= vh / 2 ? expectedTop - vh / 2 : vh - scroll->listHeight();
        }
    }
    EXPECT_LT(scroll->listTop(), -vh); // it did move, by more than one viewport
    const TwipsBox& last = rig.rows()->row(60).english;
    EXPECT_LE(last.top + scroll->listTop() + last.height, vh); // the last row in view
    const int range = scroll->listHeight() - vh;
    // The thumb is the scrolled fraction as a whole percent, scaled by travel, plus 255; for
    // example, top -300 in a range of 600 is 50 percent, giving 50 × travel / 100 + 255.
    EXPECT_EQ(scroll->thumbTop(),
              int(-double(scroll->listTop()) / range * 100.0) * scroll->travel() / 100 + 255);
}

} // namespace
