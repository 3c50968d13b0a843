#include "LessonAudioPlayer.h"

#include "WordPlayer.h"

#include <algorithm>
#include <cmath>

namespace {
// How much earlier than needed the next play is asked for after a pause: a
// late timer on a busy machine is absorbed, the sound waits for its frame.
constexpr double kPauseMarginSeconds = 0.03;
} // namespace

LessonAudioPlayer::LessonAudioPlayer(AudioEngine* engine, int playerKind, QObject* parent)
    : QObject(parent), engine_(engine), playerKind_(playerKind == 1 ? 1 : 2) {
    if (engine_) connect(engine_, &AudioEngine::finished, this, &LessonAudioPlayer::fileFinished);
}

double LessonAudioPlayer::toPlayerUnits(double seconds) const {
    // Rounded, not truncated: 12.34 * 1000 is 12339.999... in binary.
    if (playerKind_ == 1) return double(std::llround(seconds * 1000.0));
    return seconds;
}

void LessonAudioPlayer::setSentenceTimes(double startSeconds, double endSeconds) {
    SentenceStart = toPlayerUnits(startSeconds);
    SentenceEnd = toPlayerUnits(endSeconds);
    SentenceLength = SentenceEnd - SentenceStart;
}

void LessonAudioPlayer::VoiceSet() {
    if (playerKind_ == 1) {
        // The MCI device is closed and ready for a new file.
        if (engine_) engine_->close();
        return;
    }
    if (wordPlayer_) wordPlayer_->setVolume(kWordVolume);
    if (engine_) engine_->setVolume(100);
}

void LessonAudioPlayer::VoiceOpen() {
    if (engine_) engine_->open(LessonAudioPath);
    if (playerKind_ == 2) SetSoundRate();
}

void LessonAudioPlayer::VoicePlay() {
    if (engine_) engine_->play();
}

void LessonAudioPlayer::VoicePlayAfterPause(int pauseMs) {
    if (engine_) engine_->playAfterFence(pauseMs / 1000.0);
}

void LessonAudioPlayer::VoicePause() {
    if (engine_) engine_->pause();
}

void LessonAudioPlayer::VoiceSetPosition() {
    if (!engine_) return;
    const double scale = playerKind_ == 1 ? 1000.0 : 1.0;
    if (playerKind_ == 1)
        engine_->seek(double(std::llround(SentenceStart)) / 1000.0);
    else
        engine_->seek(SentenceStart);
    // The end watch polls every 30 ms; the engine itself stops the sound on
    // End's sample, so the next sentence is never heard in between.
    if (SentenceEnd > SentenceStart) engine_->setEndFence(SentenceEnd / scale);
}

void LessonAudioPlayer::VoiceGetPosition() {
    if (!engine_) return;
    const double seconds = engine_->position();
    PlayerPosition = playerKind_ == 1 ? double(std::llround(seconds * 1000.0)) : seconds;
}

void LessonAudioPlayer::SetSoundRate() {
    if (playerKind_ == 1 || !engine_) return;
    // Three independent tests in this order, as the speed options are read.
    double rate = 1.0;
    if (speed_ == Speed::Normal) rate = 1.0;
    if (speed_ == Speed::Slow) rate = 0.5;
    if (speed_ == Speed::Fast) rate = 2.0;
    engine_->setRate(rate);
}

int LessonAudioPlayer::pauseLeadMs() const {
    if (!engine_) return 0;
    // Only a stop at the fence can be placed after: without one the next
    // play starts when asked, and the pause runs in full.
    const double since = engine_->sinceFenceHeard();
    if (since < 0) return 0;
    const double lead = since + engine_->startDelay();
    return int(std::lround(std::min(lead + kPauseMarginSeconds, 1.0) * 1000.0));
}
