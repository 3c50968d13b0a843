/*
 * Plays a list of sentences in order through one SentenceCycle that is shared by every play. run
 * stores the list and starts the first sentence, or stays not running when the list is empty. Each
 * repeatsDone from the cycle moves to the next sentence, and running turns false after the last
 * one.
 */
#include "CycleRun.h"

CycleRun::CycleRun(LessonAudioPlayer* player, int repeats, double pauseSeconds, QObject* parent)
    : QObject(parent), player_(player), cycle_(player) {
    cycle_.setReadCount(repeats);
    cycle_.setPauseSeconds(pauseSeconds);
    connect(&cycle_, &SentenceCycle::repeatsDone, this, [this] {
        if (++index_ >= plays_.size()) {
            running_ = false;
            return;
        }
        startSentence();
    });
}

void CycleRun::run(const QVector<Play>& plays) {
    plays_ = plays;
    index_ = 0;
    running_ = !plays_.isEmpty();
    if (running_) startSentence();
}

void CycleRun::startSentence() {
    const Play& p = plays_[index_];
    player_->setSentenceTimes(p.start, p.end);
    cycle_.PlayCount = 0;
    cycle_.start();
}
