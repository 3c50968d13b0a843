// The study session without a widget: the fake engine plays, the tests tick
// the timers by calling their handlers and read the signals with QSignalSpy.
#include "StudySession.h"
#include "FakeAudioEngine.h"
#include "LessonAudioPlayer.h"
#include "PlaybackRig.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Each test gets a kind 2 player on a fake engine and a session built on it. Read count 0 and
// pause 0 make navigation only present, unless a test sets repeats.
struct SessionTest : ::testing::Test {
    // Declared first, so the application exists before the session and its timers are constructed.
    QApplication* app = testApp(); // the timers need an event loop's thread
    FakeAudioEngine engine;
    LessonAudioPlayer player{&engine, 2};
    StudySession session{&player};
    // Initialized after session, since members are built in declaration order.
    SentenceCycle* cycle = session.cycle();

    void SetUp() override {
        player.LessonAudioPath = "lesson.mp3";
        player.VoiceOpen();
        session.setRepeatTexts("0", "0");
    }
    void begin(int sentences) {
        session.beginLesson(lessonOf(sentences), sentences);
        // Clearing after loading leaves only the calls the test makes.
        engine.calls.clear();
    }
    // The play reaches the sentence's end and the 30 ms watch notices it.
    void reachEnd() {
        // Sentence n of lessonOf ends at n + 0.5 s, which is the end the watch compares against.
        engine.setPosition(player.SentenceEnd);
        cycle->EndWatchTimer_Timer();
    }
    void pauseEnds() { cycle->PauseTimer_Timer(); }
    int plays() const { return engine.count("play"); }
    bool playing() { return cycle->endWatchTimer()->isActive(); }
    bool pausing() { return cycle->pauseTimer()->isActive(); }
};

// ---- Navigation and button availability -------------------------------------

TEST_F(SessionTest, NavigationMovesTheSentenceAndTellsWhichWayIsOpen) {
    QSignalSpy navigation(&session, &StudySession::navigationChanged);
    QSignalSpy counter(&session, &StudySession::counterChanged);
    QSignalSpy presented(&session, &StudySession::sentencePresented);
    begin(3);
    struct Step {
        void (StudySession::*op)();
        int no;
        bool previous, next;
    };
    // Going forward from 1, two steps reach 3 and close next, and a third stays at 3. Going back
    // works the same way down to 1, where previous closes, and FirstSentence returns to 1 from 2.
    const Step steps[] = {
        {&StudySession::NextSentence, 2, true, true},
        {&StudySession::NextSentence, 3, true, false},
        {&StudySession::NextSentence, 3, true, false}, // the last record is the end
        {&StudySession::PrevSentence, 2, true, true},
        {&StudySession::PrevSentence, 1, false, true},
        {&StudySession::PrevSentence, 1, false, true}, // and the first
        {&StudySession::NextSentence, 2, true, true},
        {&StudySession::FirstSentence, 1, false, true},
    };
    EXPECT_EQ(session.sentenceNo(), 1);
    EXPECT_FALSE(session.previousAvailable());
    EXPECT_TRUE(session.nextAvailable());
    for (const Step& s : steps) {
        (session.*s.op)();
        EXPECT_EQ(session.sentenceNo(), s.no);
        EXPECT_EQ(session.previousAvailable(), s.previous) << s.no;
        EXPECT_EQ(session.nextAvailable(), s.next) << s.no;
        // Every step emits navigationChanged with (previous, next) and counterChanged with
        // (number, total), even when the number does not move.
        EXPECT_EQ(navigation.last(), QVariantList({s.previous, s.next}));
        EXPECT_EQ(counter.last(), QVariantList({s.no, 3}));
        // lessonOf starts sentence n at n seconds, so the start follows the number.
        EXPECT_DOUBLE_EQ(player.SentenceStart, s.no);
        EXPECT_EQ(session.sentence().English, QString("Sentence %1 here.").arg(s.no));
    }
    EXPECT_EQ(plays(), 0); // read count 0 only presents
    // A presentation says whether it moved to another sentence.
    presented.clear();
    // Presenting the same sentence again reports false; moving to another sentence reports true.
    session.present();
    ASSERT_EQ(presented.size(), 1);
    EXPECT_FALSE(presented.last().at(0).toBool());
    session.NextSentence();
    EXPECT_TRUE(presented.last().at(0).toBool());
}

TEST_F(SessionTest, OneSentenceLessonFirstOpensNextButNeverStepsPast) {
    begin(1);
    // With a single sentence, next is closed after loading.
    EXPECT_FALSE(session.nextAvailable());
    session.FirstSentence();
    EXPECT_TRUE(session.nextAvailable()); // 首句 always opens 下一句
    session.NextSentence();
    EXPECT_EQ(session.sentenceNo(), 1);
    // The record end is the last character of the text, the closing '*' that lessonOf writes.
    EXPECT_EQ(session.recordEnd(), session.lessonText().size() - 1);
}

TEST_F(SessionTest, WhichStepsPlay) {
    struct Case {
        StudyMode mode;
        const char* readTimes;
        int onNext, onPrevious;
    };
    // Sentence study plays on both steps when the read count is above 0, dictation plays on Next
    // only, and the whole text and compare modes play on neither.
    const Case cases[] = {
        {StudyMode::Sentence, "0", 0, 0},  {StudyMode::Sentence, "2", 1, 1},
        {StudyMode::Dictation, "1", 1, 0}, {StudyMode::WholeText, "3", 0, 0},
        {StudyMode::Compare, "1", 0, 0},
    };
    for (const Case& c : cases) {
        // Reloading for each case puts it at sentence 1 with an empty call log.
        begin(4);
        session.setMode(c.mode);
        session.setRepeatTexts(c.readTimes, "0");
        session.NextSentence();
        EXPECT_EQ(plays(), c.onNext) << int(c.mode) << " " << c.readTimes;
        engine.calls.clear();
        session.PrevSentence();
        EXPECT_EQ(plays(), c.onPrevious) << int(c.mode) << " " << c.readTimes;
    }
}

TEST_F(SessionTest, NoLessonOffersNothingToMove) {
    begin(3);
    QSignalSpy cleared(&session, &StudySession::lessonCleared);
    session.clearLesson();
    // After clearing, the number and count are 0, both ways are closed, and steps do nothing.
    EXPECT_EQ(cleared.size(), 1);
    EXPECT_EQ(session.sentenceNo(), 0);
    EXPECT_EQ(session.sentenceCount(), 0);
    EXPECT_FALSE(session.nextAvailable());
    EXPECT_FALSE(session.previousAvailable());
    session.NextSentence();
    session.FirstSentence();
    EXPECT_EQ(session.sentenceNo(), 0);
}

// ---- The mode memories -------------------------------------------------------

TEST_F(SessionTest, EachModeHasItsReadCountAndPause) {
    begin(5);
    // Study memory: 2 plays with a 1 s pause; Browse memory: 3 plays with a 5 s pause.
    session.ReadTimesStudy = "2";
    session.PauseSecsStudy = "1";
    session.ReadTimesBrowse = "3";
    session.PauseSecsBrowse = "5";
    QSignalSpy texts(&session, &StudySession::repeatTextsChanged);
    QSignalSpy applied(&session, &StudySession::modeApplied);
    struct Case {
        int tab;
        const char* readTimes;
        const char* pauseSecs;
        int interval;
    };
    // Tab 2 loads the Browse memory (5 s → 5010 ms) and tab 1 the Study memory (1 s → 1010 ms);
    // tabs 3, 4, 5 and 8 get the fixed "1" and "0" (10 ms). Returning to tab 2 after tab 5 brings
    // back 3 and 5.
    const Case cases[] = {{2, "3", "5", 5010}, {5, "1", "0", 10},   {2, "3", "5", 5010},
                          {3, "1", "0", 10},   {1, "2", "1", 1010}, {8, "1", "0", 10},
                          {4, "1", "0", 10}};
    for (const Case& c : cases) {
        session.clickTab(c.tab);
        EXPECT_EQ(int(session.mode()), c.tab);
        EXPECT_EQ(applied.last().at(0).value<StudyMode>(), StudyMode(c.tab));
        // repeatTextsChanged carries the read count text and the pause text now in force.
        EXPECT_EQ(texts.last(), QVariantList({c.readTimes, c.pauseSecs})) << c.tab;
        EXPECT_EQ(cycle->pauseTimer()->interval(), c.interval) << c.tab;
    }
    // The fixed values of the other modes are never remembered.
    EXPECT_EQ(session.ReadTimesBrowse, "3");
    EXPECT_EQ(session.PauseSecsStudy, "1");
}

TEST_F(SessionTest, OnlySentenceStudyAndTheWholeTextRememberAChoice) {
    begin(5);
    struct Case {
        StudyMode mode;
        bool study, browse;
    };
    // Only Sentence writes the Study memory and only WholeText writes the Browse memory.
    const Case cases[] = {{StudyMode::Sentence, true, false},
                          {StudyMode::WholeText, false, true},
                          {StudyMode::Compare, false, false},
                          {StudyMode::Dictation, false, false}};
    for (const Case& c : cases) {
        session.ReadTimesStudy = session.ReadTimesBrowse = "-";
        session.PauseSecsStudy = session.PauseSecsBrowse = "-";
        session.setMode(c.mode);
        // Starting from 2 shows that any choice resets the play count to 0.
        cycle->PlayCount = 2;
        session.chooseReadTimes("5");
        session.choosePauseSecs("30");
        EXPECT_EQ(session.playCount(), 0);
        EXPECT_EQ(session.ReadTimesStudy, c.study ? "5" : "-");
        EXPECT_EQ(session.PauseSecsStudy, c.study ? "30" : "-");
        EXPECT_EQ(session.ReadTimesBrowse, c.browse ? "5" : "-");
        EXPECT_EQ(session.PauseSecsBrowse, c.browse ? "30" : "-");
        // The pause choice takes effect in every mode, even where it is not remembered: 30 s →
        // 30010 ms.
        EXPECT_EQ(cycle->pauseTimer()->interval(), 30010);
    }
    // Typed text is in force at once, and a stray one reads as 0.
    session.setReadTimes("x");
    // Both the session and the cycle read "x" as 0.
    EXPECT_EQ(session.readCount(), 0.0);
    EXPECT_EQ(cycle->readCount(), 0.0);
}

// ---- The pause timer after a stop ------------------------------------------

TEST_F(SessionTest, AStopInThePauseLetsTheRemainingRepeatsSound) {
    begin(2);
    // Three plays with 2 s pauses, with the stop coming in the pause after the first play.
    session.setRepeatTexts("3", "2");
    session.PlaySentence();
    reachEnd();
    ASSERT_TRUE(pausing());
    session.stop();
    EXPECT_FALSE(playing());
    EXPECT_TRUE(pausing()) << "a stop leaves the pause running";
    pauseEnds();
    // The pause's end still starts the second play, although the stop came before it.
    EXPECT_TRUE(playing()); // play 2
    reachEnd();
    pauseEnds(); // play 3
    reachEnd();
    pauseEnds();
    EXPECT_TRUE(cycle->idle());
    EXPECT_EQ(plays(), 3);
    // All three plays sound, and the session's count reaches 3.
    EXPECT_EQ(session.playCount(), 3);
    // A stop while playing ends it; nothing follows.
    session.PlaySentence();
    session.stop();
    EXPECT_TRUE(cycle->idle());
    // Applying a mode turns the pause off as well.
    session.PlaySentence();
    reachEnd();
    // applyMode, called in the pause after a play, clears the pending pause.
    session.applyMode();
    EXPECT_TRUE(cycle->idle());
}

// ---- Reading the whole lesson aloud ---------------------------------------

TEST_F(SessionTest, ReadingAloudGoesFromRowToRowThroughItsStates) {
    using R = StudySession::Reading;
    begin(3);
    // Tab 2 takes these Browse values: one play per row and a 0 s pause.
    session.ReadTimesBrowse = "1";
    session.PauseSecsBrowse = "0";
    session.clickTab(2);
    QSignalSpy underlined(&session, &StudySession::underlinedRow);
    QSignalSpy shown(&session, &StudySession::rowToShow);

    session.readAllOrStop();
    EXPECT_EQ(session.reading(), R::Reading);
    // Reading starts at row 1, underlines it and asks for it to be shown.
    EXPECT_EQ(session.ReadRow, 1);
    EXPECT_EQ(underlined.last().at(0).toInt(), 1);
    EXPECT_EQ(shown.last().at(0).toInt(), 1);
    reachEnd();
    pauseEnds();
    EXPECT_EQ(session.ReadRow, 2);
    // After row 1's play and pause, the reading moves to row 2, which starts at 2 s.
    EXPECT_DOUBLE_EQ(player.SentenceStart, 2.0);

    session.pauseOrContinue();
    EXPECT_EQ(session.reading(), R::Paused);
    // Pausing stops the engine. Continuing issues another play for row 2, which is why three rows
    // count four plays.
    EXPECT_FALSE(engine.playing);
    session.pauseOrContinue();
    EXPECT_EQ(session.reading(), R::Reading);

    reachEnd();
    pauseEnds();
    reachEnd();
    pauseEnds();
    EXPECT_EQ(session.reading(), R::Idle) << "every row has been read";
    // Underlining row 0 clears the underline.
    EXPECT_EQ(underlined.last().at(0).toInt(), 0);
    EXPECT_EQ(plays(), 4); // three rows, and row 2 going on after the pause

    // A stop, a click on the list and a tab click each end it.
    const std::function<void()> stops[] = {[&] { session.readAllOrStop(); },
                                           [&] { session.stopReading(); },
                                           [&] { session.clickTab(3); }};
    for (const auto& stop : stops) {
        // Tab 2 is clicked again each round, because the tab-click stop leaves tab 3 in force.
        session.clickTab(2);
        session.readAllOrStop();
        ASSERT_EQ(session.reading(), R::Reading);
        stop();
        EXPECT_EQ(session.reading(), R::Idle);
        EXPECT_FALSE(playing());
    }
}

TEST_F(SessionTest, APausedReadingWaitsAtTheEndOfAPause) {
    begin(3);
    session.ReadTimesBrowse = "1";
    session.PauseSecsBrowse = "1";
    session.clickTab(2);
    session.readAllOrStop();
    reachEnd();
    session.pauseOrContinue(); // 暂停朗读 between rows 1 and 2
    pauseEnds();
    // The paused reading leaves the cycle waiting at the pause's end instead of moving on to row
    // 2.
    EXPECT_TRUE(cycle->waiting());
    EXPECT_EQ(session.ReadRow, 1);
    EXPECT_EQ(plays(), 1);
    session.pauseOrContinue(); // 继续朗读
    EXPECT_FALSE(cycle->waiting());
    EXPECT_EQ(session.ReadRow, 2);
    // Continuing moves to row 2 and plays it: one more play.
    EXPECT_EQ(plays(), 2);
}

// ---- 跟读对比 plays the sentence it shows -----------------------------------

TEST_F(SessionTest, CompareGetsTheCurrentSentenceBackAfterARowPlay) {
    begin(12);
    // NextSentence makes sentence 2 current before the row play moves the player to row 9.
    session.NextSentence();
    session.clickTab(2);
    session.playRow(9);
    EXPECT_DOUBLE_EQ(player.SentenceStart, 9.0);
    session.clickTab(5);
    // Entering tab 5 sets the player back to sentence 2, from 2.0 to 2.5 s.
    EXPECT_DOUBLE_EQ(player.SentenceStart, 2.0);
    EXPECT_DOUBLE_EQ(player.SentenceEnd, 2.5);
}

TEST_F(SessionTest, TheCompareOfferTellsWhenTheLoopRuns) {
    QSignalSpy changed(&session, &StudySession::compareOfferChanged);
    using O = StudySession::CompareOffer;
    struct Case {
        O offer;
        bool looping;
    };
    // An offer is three flags, and only the last combination counts as looping.
    const Case cases[] = {{{false, false, false}, false}, // no recording
                          {{false, true, false}, false},  // recording
                          {{true, false, true}, false},   // recorded
                          {{false, true, true}, true}};   // looping
    for (const Case& c : cases) {
        session.setCompareOffer(c.offer);
        EXPECT_EQ(session.compareLooping(), c.looping);
    }
    // The first case matches the starting offer, so only the three later ones emit; setting the
    // same offer again emits nothing.
    EXPECT_EQ(changed.size(), 3); // the first is what it was
    session.setCompareOffer(cases[3].offer);
    EXPECT_EQ(changed.size(), 3);
}

TEST_F(SessionTest, DisplayChoicesAreTheSessionsAndTellTheirChange) {
    using C = StudySession::Choice;
    QSignalSpy changed(&session, &StudySession::displayChanged);
    // By default English is shown and CompareChinese is not.
    EXPECT_TRUE(session.shows(C::English));
    EXPECT_FALSE(session.shows(C::CompareChinese));
    session.setShows(C::English, false);
    session.setShows(C::English, false); // no change, no signal
    session.setShows(C::CompareChinese, true);
    // There are two signals, English off and CompareChinese on; the repeated call adds none.
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed[0].at(0).value<C>(), C::English);
    EXPECT_FALSE(changed[0].at(1).toBool());
    EXPECT_FALSE(session.shows(C::English));
    EXPECT_TRUE(session.shows(C::CompareChinese));
}

TEST_F(SessionTest, APeekLastsUntilTheNextSentence) {
    using C = StudySession::Choice;
    begin(3);
    // A peek does nothing while the English is already shown.
    EXPECT_FALSE(session.peek(C::English)) << "the English is shown anyway";
    session.setShows(C::English, false);
    QSignalSpy peeks(&session, &StudySession::peekChanged);
    EXPECT_TRUE(session.peek(C::English));
    EXPECT_TRUE(session.peeked(C::English));
    // A second peek undoes the first and also returns true.
    EXPECT_TRUE(session.peek(C::English)); // F8 twice hides it again
    EXPECT_FALSE(session.peeked(C::English));
    session.peek(C::English);
    session.NextSentence();
    // Moving to another sentence ends a peek.
    EXPECT_FALSE(session.peeked(C::English));
    EXPECT_EQ(peeks.size(), 3);
}

// ---- Dictation restarts at sentence 1 ----------------------------------------

TEST_F(SessionTest, TheDictationTabRestartsAtSentenceOneAndPlaysIt) {
    begin(9);
    for (int i = 0; i < 6; ++i)
        session.NextSentence();
    QSignalSpy restarting(&session, &StudySession::dictationRestarting);
    session.clickTab(8);
    EXPECT_EQ(restarting.size(), 1);
    EXPECT_EQ(session.sentenceNo(), 1);
    EXPECT_FALSE(session.previousAvailable());
    EXPECT_TRUE(session.nextAvailable());
    // The restart plays sentence 1 once.
    EXPECT_EQ(plays(), 1);
    // 更多软件 while dictating restarts too, and keeps the mode.
    session.NextSentence();
    QSignalSpy homepage(&session, &StudySession::homepageRequested);
    // Tab 6 while dictating asks for the homepage, keeps Dictation, and goes back from sentence 2
    // to sentence 1.
    session.clickTab(6);
    EXPECT_EQ(homepage.size(), 1);
    EXPECT_EQ(session.mode(), StudyMode::Dictation);
    EXPECT_EQ(session.sentenceNo(), 1);
}

} // namespace
