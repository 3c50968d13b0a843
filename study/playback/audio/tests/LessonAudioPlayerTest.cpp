/*
 * Checks that LessonAudioPlayer turns sentence times and speeds into calls on an engine, using a
 * FakeAudioEngine that records each call as a string such as "seek:12.34", "open:/x/1.mp3",
 * "rate:0.5", "volume:100" or "close", and that keeps the last end fence and volume. Kind 1 keeps
 * SentenceStart, SentenceEnd, SentenceLength and PlayerPosition in whole milliseconds and kind 2
 * keeps them in seconds, while the engine is always given seconds. The calls run in the order
 * setSentenceTimes, VoiceSet, VoiceOpen, VoiceSetPosition, VoicePlay, VoiceGetPosition,
 * VoicePause. With no engine, kind 1 is chosen and none of these calls changes the player's
 * fields.
 */
#include "LessonAudioPlayer.h"
#include "FakeAudioEngine.h"
#include "WordPlayer.h"

#include <gtest/gtest.h>

namespace {

struct UnitCase {
    int kind;
    double startSeconds, endSeconds;
    double start, end; // in the player's unit
};

class PlayerUnits : public ::testing::TestWithParam<UnitCase> {};

TEST_P(PlayerUnits, SentenceTimesUseThePlayersUnit) {
    const UnitCase c = GetParam();
    FakeAudioEngine engine;
    LessonAudioPlayer player(&engine, c.kind);
    player.setSentenceTimes(c.startSeconds, c.endSeconds);
    // Compared exactly, so kind 2 must keep 12.34 untouched rather than pass it through a
    // millisecond step.
    EXPECT_EQ(player.SentenceStart, c.start);
    EXPECT_EQ(player.SentenceEnd, c.end);
    EXPECT_EQ(player.SentenceLength, c.end - c.start);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlayerUnits,
                         ::testing::Values(UnitCase{1, 12.34, 15.5, 12340, 15500},
                                           UnitCase{1, 0.0005, 1.0004, 1, 1000},
                                           UnitCase{1, 4.35, 4.36, 4350, 4360},
                                           UnitCase{2, 12.34, 15.5, 12.34, 15.5}));

TEST(LessonAudioPlayer, KindOneSeeksWholeMillisecondsAndReadsThem) {
    FakeAudioEngine engine;
    LessonAudioPlayer player(&engine, 1);
    player.setSentenceTimes(12.34, 13);
    player.VoiceSetPosition();
    // The start is held as 12340 ms but the seek is in seconds again.
    EXPECT_EQ(engine.calls.last(), "seek:12.34");
    engine.setPosition(12.3456);
    player.VoiceGetPosition();
    // 12.3456 s is 12345.6 ms, which is rounded up to 12346.
    EXPECT_EQ(player.PlayerPosition, 12346);
}

TEST(LessonAudioPlayer, KindTwoWorksInSeconds) {
    FakeAudioEngine engine;
    LessonAudioPlayer player(&engine, 2);
    player.setSentenceTimes(1.25, 2.5);
    player.VoiceSetPosition();
    EXPECT_EQ(engine.calls.last(), "seek:1.25");
    engine.setPosition(2.4999);
    player.VoiceGetPosition();
    EXPECT_DOUBLE_EQ(player.PlayerPosition, 2.4999);
}

TEST(LessonAudioPlayer, OpenLoadsWithoutPlayingAndAppliesTheRate) {
    FakeAudioEngine engine;
    LessonAudioPlayer player(&engine, 2);
    player.setSpeed(LessonAudioPlayer::Speed::Slow);
    player.LessonAudioPath = "/x/1.mp3";
    player.VoiceSet();
    player.VoiceOpen();
    // VoiceOpen applies the Slow rate of 0.5 right after open, and opening alone does not start
    // playback.
    EXPECT_EQ(engine.calls, QStringList({"volume:100", "open:/x/1.mp3", "rate:0.5"}));
    EXPECT_FALSE(engine.isPlaying());
}

TEST(LessonAudioPlayer, SpeedChangesTheRateOnlyOnKindTwo) {
    for (const int kind : {1, 2}) {
        FakeAudioEngine engine;
        LessonAudioPlayer player(&engine, kind);
        for (const auto speed : {LessonAudioPlayer::Speed::Fast, LessonAudioPlayer::Speed::Normal,
                                 LessonAudioPlayer::Speed::Slow}) {
            player.setSpeed(speed);
            player.SetSoundRate();
        }
        // Fast, Normal and Slow map to rates 2, 1 and 0.5. Kind 1 sends no call at all, and each
        // kind gets a fresh engine so the lists stay apart.
        const QStringList expected =
            kind == 2 ? QStringList{"rate:2", "rate:1", "rate:0.5"} : QStringList{};
        EXPECT_EQ(engine.calls, expected) << "kind " << kind;
    }
}

TEST(LessonAudioPlayer, KindOneResetClosesTheDevice) {
    FakeAudioEngine engine;
    LessonAudioPlayer player(&engine, 1);
    player.LessonAudioPath = "/x/2.wmv";
    player.VoiceSet();
    player.VoiceOpen();
    player.VoicePlay();
    player.VoicePause();
    // For kind 1, VoiceSet records "close" before the open, and no rate call follows the open.
    EXPECT_EQ(engine.calls, QStringList({"close", "open:/x/2.wmv", "play", "pause"}));
}

TEST(LessonAudioPlayer, ResetSetsTheWordPlayersVolume) {
    FakeAudioEngine lesson, word;
    WordPlayer wordPlayer(&word);
    LessonAudioPlayer player(&lesson, 2);
    player.setWordPlayer(&wordPlayer);
    player.VoiceSet();
    // The lesson player's VoiceSet also sets the attached word player's engine to kWordVolume.
    EXPECT_EQ(word.volume, LessonAudioPlayer::kWordVolume);
    EXPECT_EQ(lesson.volume, 100);
}

TEST(LessonAudioPlayer, WithoutAnEngineEverythingIsHarmless) {
    EXPECT_EQ(LessonAudioPlayer::kindFor(nullptr), 1);
    LessonAudioPlayer player(nullptr, LessonAudioPlayer::kindFor(nullptr));
    EXPECT_EQ(player.PlayerKind(), 1);
    player.LessonAudioPath = "/nowhere.mp3";
    player.setSentenceTimes(1, 2.25);
    // The silent player still counts in its kind's units, milliseconds.
    EXPECT_EQ(player.SentenceStart, 1000);
    EXPECT_EQ(player.SentenceEnd, 2250);
    EXPECT_EQ(player.SentenceLength, 1250);
    // Set by hand to check that the later VoiceGetPosition leaves it unchanged.
    player.PlayerPosition = 1500; // what an earlier poll left
    player.VoiceSet();
    player.VoiceOpen();
    player.VoiceSetPosition();
    player.VoicePlay();
    player.VoiceGetPosition();
    player.SetSoundRate();
    player.VoicePause();
    // Nothing is invented for a player that cannot tell: the times and the
    // last position stay as they were.
    EXPECT_EQ(player.PlayerPosition, 1500);
    EXPECT_EQ(player.SentenceStart, 1000);
    EXPECT_EQ(player.SentenceEnd, 2250);
    EXPECT_EQ(player.LessonAudioPath, "/nowhere.mp3");
}

TEST(LessonAudioPlayer, ForwardsTheEnginesEnd) {
    FakeAudioEngine engine;
    LessonAudioPlayer player(&engine, 2);
    int ends = 0;
    QObject::connect(&player, &LessonAudioPlayer::fileFinished, [&](bool failed) {
        EXPECT_TRUE(failed);
        ++ends;
    });
    // The count is checked right after finish, so the signal reaches fileFinished within this
    // call, with its failure flag kept.
    engine.finish(true);
    EXPECT_EQ(ends, 1);
}

// The engine stops the sound on End's sample; the end watch only notices.
TEST(LessonAudioPlayer, EverySentenceSeekFencesItsEnd) {
    FakeAudioEngine engine;
    LessonAudioPlayer seconds(&engine, 2);
    seconds.setSentenceTimes(12.34, 15.5);
    seconds.VoiceSetPosition();
    EXPECT_EQ(engine.calls.last(), "seek:12.34");
    // The fence is set in seconds even for kind 1: the millisecond player below, sharing the same
    // engine, fences at 2.5.
    EXPECT_DOUBLE_EQ(engine.fence, 15.5);

    LessonAudioPlayer millis(&engine, 1);
    millis.setSentenceTimes(1.25, 2.5);
    millis.VoiceSetPosition();
    EXPECT_DOUBLE_EQ(engine.fence, 2.5);

    // A record without a length fences nothing.
    engine.fence = -1;
    seconds.setSentenceTimes(3.0, 3.0);
    seconds.VoiceSetPosition();
    EXPECT_EQ(engine.fence, -1);
}

} // namespace
