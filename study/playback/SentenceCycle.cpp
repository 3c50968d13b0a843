#include "SentenceCycle.h"

#include "LessonAudioPlayer.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kEndWatchMs = 30;
} // namespace

SentenceCycle::SentenceCycle(LessonAudioPlayer* player, QObject* parent)
    : QObject(parent), player_(player) {
    endWatch_.setObjectName("Timer1");
    endWatch_.setInterval(kEndWatchMs);
    pause_.setObjectName("Timer2");
    // A coarse timer may be 5 % late: a whole 25 ms on a half-second pause.
    pause_.setTimerType(Qt::PreciseTimer);
    pause_.setInterval(pauseInterval(0));
    connect(&endWatch_, &QTimer::timeout, this, &SentenceCycle::EndWatchTimer_Timer);
    connect(&pause_, &QTimer::timeout, this, &SentenceCycle::PauseTimer_Timer);
}

int SentenceCycle::pauseInterval(double seconds) {
    // A day at most: a typed "1e9" must not overflow the timer.
    const double secs = std::clamp(seconds, 0.0, 24.0 * 3600.0);
    return int(std::floor(secs * 1000.0)) + 10;
}

void SentenceCycle::setPauseSeconds(double seconds) {
    pauseMs_ = pauseInterval(seconds);
    pause_.setInterval(pauseMs_);
}

void SentenceCycle::start() {
    begin(false);
}

void SentenceCycle::begin(bool afterPause) {
    waiting_ = false;
    endWatch_.start();
    pause_.stop();
    emit playStarted();
    if (!player_) return;
    player_->VoiceSetPosition();
    if (afterPause)
        player_->VoicePlayAfterPause(pauseMs_);
    else
        player_->VoicePlay();
}

void SentenceCycle::stop() {
    endWatch_.stop();
    if (player_) player_->VoicePause();
}

void SentenceCycle::halt() {
    endWatch_.stop();
    pause_.stop();
    waiting_ = false;
}

void SentenceCycle::cancelPause() {
    pause_.stop();
    waiting_ = false;
}

void SentenceCycle::setHeld(bool held) {
    held_ = held;
    if (held_ || !waiting_) return;
    waiting_ = false;
    afterPause();
}

void SentenceCycle::EndWatchTimer_Timer() {
    bool ended = true;
    if (endTest_) {
        ended = endTest_();
    } else if (player_) {
        player_->VoiceGetPosition();
        ended = player_->PlayerPosition >= player_->SentenceEnd;
    }
    if (!ended) return;
    endWatch_.stop();
    if (player_) player_->VoicePause();
    ++PlayCount;
    // The pause is heard from the moment the sound stopped until the next
    // play is heard, not from this poll until the next play is asked for.
    const int lead = player_ ? player_->pauseLeadMs() : 0;
    pause_.start(std::max(0, pauseMs_ - lead));
    emit playEnded();
}

void SentenceCycle::PauseTimer_Timer() {
    pause_.stop();
    if (held_) {
        waiting_ = true;
        return;
    }
    afterPause();
}

void SentenceCycle::afterPause() {
    if (PlayCount < readCount_) {
        begin(true);
        return;
    }
    emit repeatsDone();
}
