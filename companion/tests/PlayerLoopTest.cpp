/*
 * Drives the companion's sentence loop through CompanionHarness. Each test writes a twelve-field
 * settings record, starts the window, and then moves time on by hand. It does this by setting the
 * fake clock and calling the end-watch and pause timer handlers. The tests check where the loop
 * goes, which engine calls were made, which timers run, and what the menu items and tooltips show.
 * The fourth and fifth fields of the record set the repeat count and pause, the eighth the end
 * lesson, and the ninth HN.
 */
#include "CompanionFixture.h"
#include "CompanionMenu.h"
#include "SentenceView.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>

namespace {

// Book "英语900句" with three lessons of two sentences.
struct LoopTest : ::testing::Test {
    // Each test gets its own temporary program folder.
    TestCourse course;
    std::unique_ptr<CompanionHarness> h;

    // The settings file is written before the window exists, and startUp runs last, so the window
    // starts from that record.
    void start(const QString& settings) {
        course.addBook(QStringLiteral("英语900句"), {"Greetings", "Weather", "Travel"});
        course.writeSettings(settings);
        h = std::make_unique<CompanionHarness>(course.folder);
        h->window->startUp();
    }
    // The lesson is shown 1-based and the sentence as SentenceNo, so "2/1" means the second
    // lesson, first sentence.
    QString where() const {
        return QString("%1/%2")
            .arg(h->window->course().currentLesson + 1)
            .arg(h->player().SentenceNo());
    }
};

} // namespace

TEST_F(LoopTest, PlaysARangeOfTwoLessonsAndStartsAgainAtHN) {
    // Lesson index 1 (Weather), repeat 1, pause 0, end lesson Travel, HN 1. After Travel's last
    // sentence the loop returns to lesson index 1, shown as 2.
    start(QStringLiteral("1\\1\\1\\1\\0\\1\\0\\Travel\\1\\英语900句\\12615808\\0\\"));
    QStringList visited{where()};
    for (int i = 0; i < 5; ++i) {
        // With repeat 1, every sentence moves on after a single play.
        EXPECT_EQ(h->playThrough(), 1);
        visited << where();
    }
    EXPECT_EQ(visited.join(' '), "2/1 2/2 3/1 3/2 2/1 2/2");
    QStringList opened;
    for (const QString& c : h->engine.calls)
        if (c.startsWith("open:")) opened << QFileInfo(c.mid(5)).fileName();
    // Audio is opened once per lesson, not once per sentence.
    EXPECT_EQ(opened.join(' '), "2.mp3 3.mp3 2.mp3"); // start-up, then the loop
    // Each new lesson plays its first sentence at once.
    EXPECT_TRUE(h->engine.playing);
    EXPECT_TRUE(h->player().endWatchTimer().isActive());
}

TEST_F(LoopTest, TheBooksLastLessonWrapsToHNWhenTheEndLessonIsNotInTheList) {
    // The record starts at Travel, the book's last lesson, and names an end lesson that is not in
    // the list. Two sentences later the loop is back at HN 1, shown as lesson 2.
    start(QStringLiteral("2\\1\\1\\1\\0\\1\\0\\No such lesson\\1\\英语900句\\12615808\\0\\"));
    h->playThrough();
    h->playThrough();
    EXPECT_EQ(where(), "2/1");
}

TEST_F(LoopTest, RepeatThreeWithPauseTwo) {
    start(QStringLiteral("0\\1\\1\\3\\2\\1\\0\\Travel\\0\\英语900句\\12615808\\0\\"));
    // A pause value of "2" gives a 2010 ms pause timer.
    EXPECT_EQ(h->player().pauseTimer().interval(), 2010);
    // With repeat above zero, start-up plays the first sentence once.
    EXPECT_EQ(h->engine.count("play"), 1);
    for (int play = 1; play <= 3; ++play) {
        EXPECT_EQ(h->player().SentenceNo(), 1);
        h->finishPlay();
        EXPECT_EQ(h->player().playCount(), play);
        // Between plays only the pause timer runs and the engine is stopped.
        EXPECT_FALSE(h->player().endWatchTimer().isActive());
        EXPECT_TRUE(h->player().pauseTimer().isActive());
        EXPECT_FALSE(h->engine.playing);
        h->player().PauseTimer_Timer();
    }
    // Three plays, each from the sentence's start, a pause after each, then
    // sentence 2 begins.
    EXPECT_EQ(h->player().SentenceNo(), 2);
    // Each of the three plays seeks to sentence 1's start at 10 s. The fourth play call is
    // sentence 2 beginning.
    EXPECT_EQ(h->engine.count("seek:10"), 3);
    EXPECT_EQ(h->engine.count("play"), 4);
    // The count starts again for the new sentence.
    EXPECT_EQ(h->player().playCount(), 0);
}

TEST_F(LoopTest, RepeatZeroPlaysOnlyOnF8ThenMovesOnSilently) {
    // Repeat 0: start-up shows the sentence without playing it.
    start(QStringLiteral("0\\1\\1\\0\\0\\1\\0\\Travel\\0\\英语900句\\12615808\\0\\"));
    EXPECT_EQ(h->engine.count("play"), 0);
    EXPECT_FALSE(h->player().endWatchTimer().isActive());
    QTest::keyClick(h->window.get(), Qt::Key_F8);
    EXPECT_EQ(h->engine.count("play"), 1);
    EXPECT_TRUE(h->player().endWatchTimer().isActive());
    h->finishPlay();
    ASSERT_TRUE(h->player().pauseTimer().isActive());
    h->player().PauseTimer_Timer();
    EXPECT_EQ(h->player().SentenceNo(), 2);
    // Still one play, because moving to sentence 2 starts nothing when the repeat is 0.
    EXPECT_EQ(h->engine.count("play"), 1);
    EXPECT_FALSE(h->player().endWatchTimer().isActive());
    EXPECT_FALSE(h->player().pauseTimer().isActive());
}

TEST_F(LoopTest, PauseDuringThePauseTimerDoesNotStopIt) {
    start(QStringLiteral("0\\1\\1\\2\\1\\1\\0\\Travel\\0\\英语900句\\12615808\\0\\"));
    h->finishPlay();
    // Pausing while the pause timer runs changes only AR10's caption; the timer keeps going and
    // the next play starts.
    h->window->menu().AR10->trigger();
    EXPECT_EQ(h->window->menu().AR10->text(), QStringLiteral("继续"));
    EXPECT_TRUE(h->player().pauseTimer().isActive());
    h->player().PauseTimer_Timer(); // the second play starts anyway
    EXPECT_TRUE(h->engine.playing);
    EXPECT_EQ(h->window->menu().AR10->text(), QStringLiteral("继续"));
    h->window->menu().AR10->trigger(); // only sets the caption back
    EXPECT_EQ(h->window->menu().AR10->text(), QStringLiteral("暂停"));
    EXPECT_TRUE(h->engine.playing);
}

TEST_F(LoopTest, PauseAndContinueResumeWithoutSeeking) {
    start(QStringLiteral("0\\1\\1\\1\\0\\1\\0\\Travel\\0\\英语900句\\12615808\\0\\"));
    // 11 s lies inside sentence 1, which runs from 10 to 12 s.
    h->engine.setPosition(11.0);
    h->window->menu().AR10->trigger();
    EXPECT_FALSE(h->engine.playing);
    EXPECT_FALSE(h->player().endWatchTimer().isActive());
    const int seeks = int(h->engine.calls.filter("seek:").size());
    h->window->menu().AR10->trigger();
    EXPECT_TRUE(h->engine.playing);
    EXPECT_TRUE(h->player().endWatchTimer().isActive());
    // Continue resumes from the engine's current position, so no seek is added.
    EXPECT_EQ(h->engine.calls.filter("seek:").size(), seeks);
}

TEST_F(LoopTest, RepeatChosenDuringThePauseStartsTheCountAgain) {
    start(QStringLiteral("0\\1\\1\\1\\0\\1\\0\\Travel\\0\\英语900句\\12615808\\0\\"));
    h->finishPlay();
    // setnum during the pause resets playCount to 0, so five full plays follow, not four.
    h->window->setnum("5");
    EXPECT_EQ(h->player().playCount(), 0);
    int plays = 0;
    // The limit of 20 ends the loop if the sentence never changes.
    while (h->player().SentenceNo() == 1 && plays < 20) {
        h->player().PauseTimer_Timer();
        if (h->player().SentenceNo() != 1) break;
        h->finishPlay();
        ++plays;
    }
    EXPECT_EQ(plays, 5);
}

TEST_F(LoopTest, NavigationKeysMenuItemsAndTooltip) {
    start(QStringLiteral("0\\1\\1\\0\\0\\1\\0\\Travel\\0\\英语900句\\12615808\\0\\"));
    CompanionMenu& m = h->window->menu();
    // At sentence 1 of 2, AR2 is off and AR3 on. At sentence 2 this reverses.
    EXPECT_FALSE(m.AR2->isEnabled());
    EXPECT_TRUE(m.AR3->isEnabled());
    QTest::keyClick(h->window.get(), Qt::Key_PageDown);
    EXPECT_EQ(h->player().SentenceNo(), 2);
    EXPECT_TRUE(m.AR2->isEnabled());
    EXPECT_FALSE(m.AR3->isEnabled());
    QTest::keyClick(h->window.get(), Qt::Key_PageDown); // unavailable: nothing
    EXPECT_EQ(h->player().SentenceNo(), 2);
    // The tooltip holds the lesson title, the lesson's sentence count and the current sentence
    // number.
    EXPECT_EQ(h->window->view().EnglishLine()->toolTip(),
              QStringLiteral("Greetings 本课共有2句，当前是第2句"));
    // F1 goes back to the first sentence.
    QTest::keyClick(h->window.get(), Qt::Key_F1);
    EXPECT_EQ(h->player().SentenceNo(), 1);
    EXPECT_EQ(h->window->view().ChineseLine()->toolTip(),
              QStringLiteral("Greetings 本课共有2句，当前是第1句"));
    EXPECT_FALSE(m.AR2->isEnabled());
    QTest::keyClick(h->window.get(), Qt::Key_PageDown);
    QTest::keyClick(h->window.get(), Qt::Key_PageUp);
    EXPECT_EQ(h->player().SentenceNo(), 1);
    EXPECT_EQ(h->engine.count("play"), 0); // repeat 0: stepping never plays
}

TEST(PlayerLoop, TooltipOfSentenceFourOfTwelve) {
    TestCourse course;
    course.addBook(QStringLiteral("英语900句"), {"At the bank"}, 12);
    course.writeSettings(QStringLiteral("0\\1\\1\\0\\0\\1\\0\\At the bank\\0\\英语900句\\0\\0\\"));
    CompanionHarness h(course.folder);
    h.window->startUp();
    // Three steps from sentence 1 reach sentence 4 of 12.
    for (int i = 0; i < 3; ++i)
        h.player().NextSentence();
    EXPECT_EQ(h.player().tooltip(), QStringLiteral("At the bank 本课共有12句，当前是第4句"));
}

TEST(PlayerLoop, AOneSentenceLessonLeavesNextUnavailable) {
    TestCourse course;
    course.addBook(QStringLiteral("英语900句"), {"Short"}, 1);
    CompanionHarness h(course.folder);
    h.window->startUp();
    // With a single sentence there is nothing to step to.
    EXPECT_FALSE(h.player().nextAvailable());
    EXPECT_FALSE(h.window->menu().AR3->isEnabled());
}

TEST(PlayerLoop, UnopenableAudioMovesOnOnceTheSentencesLengthHasPassed) {
    TestCourse course;
    course.addBook(QStringLiteral("英语900句"), {"Quiet", "Next"}, 2, /*withAudio*/ false);
    course.writeSettings(QStringLiteral("0\\1\\1\\1\\0\\1\\0\\Next\\0\\英语900句\\0\\0\\"));
    CompanionHarness h(course.folder);
    h.window->startUp();
    // The missing audio file is reported once, through the notifier.
    EXPECT_EQ(h.notifier.shown.size(), 1);
    EXPECT_FALSE(h.player().audioUsable());
    // Without usable audio, the clock must cover the 2 s sentence. 1990 ms is 10 ms short and 2000
    // ms ends it.
    h.now = 1990;
    h.player().EndWatchTimer_Timer();
    EXPECT_TRUE(h.player().endWatchTimer().isActive()); // 2 s sentence: not yet
    h.now = 2000;
    h.player().EndWatchTimer_Timer();
    EXPECT_FALSE(h.player().endWatchTimer().isActive());
    // With pause 0 the timer handler moves straight to sentence 2.
    h.player().PauseTimer_Timer();
    EXPECT_EQ(h.player().SentenceNo(), 2);
}

TEST(PlayerLoop, SlowSpeedHalvesTheRateKeepsPitchAndDoublesTheTimedLength) {
    TestCourse course;
    course.addBook(QStringLiteral("英语900句"), {"Quiet"}, 2, false);
    CompanionHarness h(course.folder);
    h.window->startUp();
    ASSERT_TRUE(h.window->menu().playRateMenu()->menuAction()->isVisible());
    // SlowPlay sets the engine rate to 0.5 and the two rate items act as a checked pair.
    h.window->menu().SlowPlay->trigger();
    EXPECT_EQ(h.engine.rate, 0.5);
    EXPECT_TRUE(h.window->menu().SlowPlay->isChecked());
    EXPECT_FALSE(h.window->menu().NormalPlay->isChecked());
    h.player().PlaySentence();
    // At half rate the 2 s sentence is timed as 4 s, so 3000 ms is too early and 4000 ms ends it.
    h.now = 3000;
    h.player().EndWatchTimer_Timer();
    EXPECT_TRUE(h.player().endWatchTimer().isActive());
    h.now = 4000;
    h.player().EndWatchTimer_Timer();
    EXPECT_FALSE(h.player().endWatchTimer().isActive());
    // NormalPlay brings the rate back to 1.0.
    h.window->menu().NormalPlay->trigger();
    EXPECT_EQ(h.engine.rate, 1.0);
}

TEST(PlayerLoop, PlayableAudioIsNeverCutShortByTheClock) {
    TestCourse course;
    course.addBook(QStringLiteral("英语900句"), {"Loud"}, 2, true);
    CompanionHarness h(course.folder);
    h.window->startUp();
    ASSERT_TRUE(h.player().audioUsable());
    // 60 s is far past the 2 s sentence, yet usable audio is not ended by the clock.
    h.now = 60000;
    h.player().EndWatchTimer_Timer();
    EXPECT_TRUE(h.player().endWatchTimer().isActive());
    // The file's end counts as the end of a sentence that lies beyond it.
    h.engine.finish(false);
    h.player().EndWatchTimer_Timer();
    EXPECT_FALSE(h.player().endWatchTimer().isActive());
    EXPECT_EQ(h.player().playCount(), 1);
}

TEST(PlayerLoop, AnEngineThatFailsToOpenFallsBackToTheClock) {
    TestCourse course;
    course.addBook(QStringLiteral("英语900句"), {"Broken"}, 2, true);
    CompanionHarness h(course.folder);
    h.window->startUp();
    // A decode failure after opening switches the loop to the clock.
    h.engine.finish(true); // exists but cannot be decoded
    EXPECT_FALSE(h.player().audioUsable());
    // With the clock, 2000 ms ends the 2 s sentence.
    h.now = 2000;
    h.player().EndWatchTimer_Timer();
    EXPECT_FALSE(h.player().endWatchTimer().isActive());
}

TEST(PlayerLoop, ReloadTimerLoadsTheCurrentLessonAgain) {
    TestCourse course;
    course.addBook(QStringLiteral("英语900句"), {"A", "B"}, 3);
    CompanionHarness h(course.folder);
    h.window->startUp();
    h.player().NextSentence();
    // startReload only arms a 10 ms timer. The lesson reloads when the handler runs, going from
    // sentence 2 back to sentence 1.
    h.player().startReload();
    EXPECT_TRUE(h.player().reloadTimer().isActive());
    EXPECT_EQ(h.player().reloadTimer().interval(), 10);
    h.player().ReloadTimer_Timer();
    EXPECT_FALSE(h.player().reloadTimer().isActive());
    EXPECT_EQ(h.player().SentenceNo(), 1);
}

TEST(PlayerLoop, AMalformedLessonIsShownAsAProblemAndDoesNotPlay) {
    TestCourse course;
    course.addBook(QStringLiteral("英语900句"), {"Bad"}, 1);
    // This lesson has fewer '#' fields than the English#Chinese#start#end## form that addBook
    // writes.
    course.saveLesson(QStringLiteral("英语900句"), 1, "*only#two#*");
    CompanionHarness h(course.folder);
    h.window->startUp();
    EXPECT_FALSE(h.player().problem().isEmpty());
    EXPECT_EQ(h.engine.count("play"), 0);
    // A lesson that failed to load offers no next sentence.
    EXPECT_FALSE(h.window->menu().AR3->isEnabled());
}
