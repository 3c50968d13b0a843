#pragma once

#include "LessonAudioPlayer.h"
#include "SentenceCycle.h"

#include <QObject>
#include <QVector>

// Plays sentences one after the other through the programs' own play-repeat-
// pause cycle, each `repeats` times, so the bench hears what a learner hears.
class CycleRun : public QObject {
    Q_OBJECT
public:
    struct Play {
        int sentence;
        double start, end; // seconds
    };

    CycleRun(LessonAudioPlayer* player, int repeats, double pauseSeconds,
             QObject* parent = nullptr);
    void run(const QVector<Play>& plays);
    bool running() const { return running_; }

private:
    void startSentence();
    LessonAudioPlayer* player_;
    SentenceCycle cycle_;
    QVector<Play> plays_;
    int index_ = 0;
    bool running_ = false;
};
