#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class LessonAudioPlayer;

// The play-repeat-pause cycle of one sentence, shared by the study window and
// vocadesk: play from the sentence's start, notice its end (EndWatchTimer,
// 30 ms), wait the pause (PauseTimer, pause seconds x 1000 + 10 ms) and play
// again until the read count is reached. What happens once the count is
// reached is the owner's step: the study window may read on to the next row,
// vocadesk moves to the next sentence.
//
//   idle     EndWatchTimer off, PauseTimer off
//   playing  EndWatchTimer on,  PauseTimer off
//   pausing  EndWatchTimer off, PauseTimer on
//
// A stop ends a play but leaves a running pause alone, so the remaining
// repeats of that sentence still sound. A hold (the reading of the whole
// lesson paused) keeps the end of a pause waiting until it is released.
class SentenceCycle : public QObject {
    Q_OBJECT
public:
    explicit SentenceCycle(LessonAudioPlayer* player, QObject* parent = nullptr);

    LessonAudioPlayer* player() const { return player_; }
    QTimer* endWatchTimer() { return &endWatch_; }
    QTimer* pauseTimer() { return &pause_; }

    // How often the current sentence has finished playing since it was chosen.
    int PlayCount = 0;

    // Plays per start; below 1 still gives the one play that was asked for.
    void setReadCount(double count) { readCount_ = count; }
    double readCount() const { return readCount_; }
    // PauseTimer's interval follows at once.
    void setPauseSeconds(double seconds);
    static int pauseInterval(double seconds);

    // The end of a play, by default the player's position at or past the
    // sentence's end. vocadesk adds its own tests for audio that cannot play.
    void setEndTest(std::function<bool()> ended) { endTest_ = std::move(ended); }

    bool idle() const { return !endWatch_.isActive() && !pause_.isActive() && !waiting_; }
    bool held() const { return held_; }
    // True while the end of a pause waits for a release of the hold.
    bool waiting() const { return waiting_; }

public slots:
    // The start step: EndWatchTimer on, PauseTimer off, seek, play.
    void start();
    // A stop: EndWatchTimer off and the audio paused; a pause keeps running.
    void stop();
    // Both timers off, nothing waits (the program closes).
    void halt();
    // The pause off and nothing waiting; a play goes on (a mode is applied).
    void cancelPause();
    // A held cycle does not go on when a pause ends; releasing the hold runs
    // the step that waited.
    void setHeld(bool held);

    void EndWatchTimer_Timer();
    void PauseTimer_Timer();

signals:
    void playStarted();
    // A play reached the sentence's end; PlayCount counts it and the pause runs.
    void playEnded();
    // The pause after the last play has ended: the owner's step.
    void repeatsDone();

private:
    void begin(bool afterPause);
    void afterPause();

    LessonAudioPlayer* player_;
    QTimer endWatch_;
    QTimer pause_;
    int pauseMs_ = pauseInterval(0);
    double readCount_ = 1;
    bool held_ = false;
    bool waiting_ = false;
    std::function<bool()> endTest_;
};
