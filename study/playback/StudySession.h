#pragma once

#include "Lesson.h"
#include "SentenceCycle.h"
#include "StudyMode.h"

#include <QObject>
#include <QString>
#include <array>

class LessonAudioPlayer;

// One study session of the study window, without a widget: the lesson and its
// current sentence, the mode, the read count and pause in force with the
// memories of sentence study and whole text, the play cycle, and the reading
// of the whole lesson aloud. The views call its slots for the learner's
// clicks and keys and draw what its signals tell; nothing is read back from a
// widget.
//
// Following "下一句": the button or PageDown calls NextSentence, which moves
// the record, presents it (sentencePresented: the views draw it, the player
// has its times) and, in sentence study with a read count or in dictation,
// PlaySentence starts the cycle, whose timers play, pause and repeat.
class StudySession : public QObject {
    Q_OBJECT
public:
    enum class Reading { Idle, Reading, Paused };

    explicit StudySession(LessonAudioPlayer* player, int playerKind = 2, QObject* parent = nullptr);

    // ---- Mode ----
    StudyMode mode() const { return mode_; }
    bool inMode(StudyMode m) const { return mode_ == m; }
    // The mode set as it is, without applying it (tests, start-up).
    void setMode(StudyMode mode) { mode_ = mode; }
    int playerKind() const { return playerKind_; }

    // ---- Lesson and current sentence ----
    const QString& lessonText() const { return lessonText_; }
    bool hasLesson() const { return !lessonText_.isEmpty(); }
    int sentenceNo() const { return sentenceNo_; }
    int sentenceCount() const { return sentenceCount_; }
    const Sentence& sentence() const { return sentence_; }
    qsizetype recordStart() const { return recordStart_; }
    qsizetype recordEnd() const { return recordEnd_; }
    bool nextAvailable() const { return next_; }
    bool previousAvailable() const { return previous_; }
    // The record of row i (1-based) of the lesson, as the whole text shows it.
    Sentence row(int i) const;

    // ---- Read count and pause ----
    // The texts in force (the fields 朗读 … 次 and 间隔 … 秒).
    const QString& readTimes() const { return readTimes_; }
    const QString& pauseSecs() const { return pauseSecs_; }
    double readCount() const;
    double pauseSeconds() const;
    // The memories of sentence study and whole text (settings fields 4 to 7).
    QString ReadTimesStudy = "1", PauseSecsStudy = "0";
    QString ReadTimesBrowse = "1", PauseSecsBrowse = "0";

    // ---- Playing ----
    SentenceCycle* cycle() { return &cycle_; }
    LessonAudioPlayer* player() const { return player_; }
    int playCount() const { return cycle_.PlayCount; }
    // 0 慢速, 1 常速, 2 快速.
    int speed() const { return speed_; }

    // ---- Display choices ----
    enum class Choice {
        English,          // 显示英文句子 (Check1)
        Chinese,          // 显示中文句子 (Check2)
        WholeTextChinese, // 显示中文 of the whole text (Check3)
        WholeTextEnglish, // 显示英文 of the whole text (Check5)
        CompareChinese,   // 句子中文提示 of the compare panel (Check4)
    };
    bool shows(Choice choice) const { return display_[int(choice)]; }
    // A hidden English or Chinese line peeked at (英文/F8, 中文/F9) until the
    // next presented sentence.
    bool peeked(Choice choice) const { return peeks_[int(choice)]; }
    // The whole text's show/hide button offers " 隐藏中文(&C)" (else " 显示中文(&C)").
    bool wholeTextOffersHide() const { return offersHide_; }
    void setWholeTextOffersHide(bool hide) { offersHide_ = hide; }

    // ---- Record and compare ----
    // What the compare panel offers: 循环对比, 停止, 您的发音. No take: none;
    // recording: stop; recorded: loop and the take; looping: stop and take.
    struct CompareOffer {
        bool loop = false, stop = false, take = false;
        bool operator==(const CompareOffer&) const = default;
    };
    const CompareOffer& compareOffer() const { return compare_; }
    void setCompareOffer(CompareOffer offer);
    // The loop runs while the take is offered and the loop is not.
    bool compareLooping() const { return compare_.take && !compare_.loop; }

    // ---- Reading the whole lesson aloud ----
    int ReadRow = 0; // the row being read or last clicked; 0 none
    Reading reading() const;
    bool isReading() const { return reading_; }
    // The pause button offers to continue (" 继续朗读(&A)").
    bool offersContinue() const { return continueOffered_; }

public slots:
    // A lesson to study: sentence 1 presented (and played when the mode says).
    void beginLesson(const QString& lessonText, int sentenceCount);
    // No lesson: nothing to present, nothing that moves.
    void clearLesson();

    void NextSentence();
    void PrevSentence();
    void FirstSentence();
    // Presents the current sentence anew (ty's state): PlayCount 0, its times.
    void present();
    // One play of the current sentence (朗读, F7, 标准发音).
    void PlaySentence();
    // Any stop: the play ends, a running pause still lets the repeats follow.
    void stop();

    // A tab click, k = 1..8: the mode changes (6 and 7 keep it), the sound
    // stops, the mode is applied and dictation restarts at sentence 1.
    void clickTab(int k);
    // cc: PlayCount 0, the reading idle, the read count and pause of the mode.
    void applyMode();

    // Typed into the fields: in force, but no choice to remember.
    void setReadTimes(const QString& text);
    void setPauseSecs(const QString& text);
    // Texts put into both fields by the program (mode values, tests).
    void setRepeatTexts(const QString& readTimes, const QString& pauseSecs);
    // Chosen by the learner: sentence study and whole text remember it.
    void chooseReadTimes(const QString& text);
    void choosePauseSecs(const QString& text);
    // The speed changes at once, also while a sentence plays.
    void chooseSpeed(int k);
    void setShows(Choice choice, bool on);
    // Shows or hides the hidden line again; false (and nothing changes) when
    // the line is shown by its choice anyway.
    bool peek(Choice choice);

    // Whole text: a click on row i's English line plays it.
    void playRow(int i);
    // Plays row i once from its start (the start step of the cycle).
    void rowPlay(int i);
    void autoread();
    void readAllOrStop();   // Command6
    void pauseOrContinue(); // Command7
    void stopReading();     // a click on the list background

signals:
    // The current sentence changed or was presented anew; the player has its
    // times. `moved` tells whether it is another sentence than before.
    void sentencePresented(bool moved);
    void lessonCleared();
    void navigationChanged(bool previous, bool next);
    void counterChanged(int sentenceNo, int sentenceCount);
    // cc ran for the current mode: the views show what the mode shows.
    void modeApplied(StudyMode mode);
    // Dictation starts over at sentence 1 (its progress back to 0).
    void dictationRestarting();
    void companionRequested();
    void homepageRequested();
    void repeatTextsChanged(const QString& readTimes, const QString& pauseSecs);
    void speedChanged(int k);
    void compareOfferChanged();
    void displayChanged(Choice choice, bool on);
    void peekChanged(Choice choice, bool peeked);
    void readingChanged();
    // The row underlined as it is read (0: none) and the row to keep in view.
    void underlinedRow(int row);
    void rowToShow(int row);
    // A play was asked for from a button or key: the typing box takes the keys.
    void typingFocusWanted();

private:
    void setNavigation(bool previous, bool next);
    void setSentenceNo(int n);
    void setReading(bool reading, bool continueOffered);
    // 暂停朗读 holds the reading: a pause that ends waits for 继续朗读.
    void holdWhilePaused();
    void repeatsDone();
    // The record between recordStart_ and recordEnd_ becomes the sentence.
    void takeRecord();

    LessonAudioPlayer* player_;
    int playerKind_;
    StudyMode mode_ = StudyMode::Sentence;
    SentenceCycle cycle_;

    QString lessonText_;
    int sentenceNo_ = 0;
    int sentenceCount_ = 0;
    qsizetype recordStart_ = 0;
    qsizetype recordEnd_ = 0;
    Sentence sentence_;
    qsizetype presentedStart_ = -1; // the record last presented; -1 none
    bool next_ = false;
    bool previous_ = false;

    int speed_ = 1;
    QString readTimes_ = "1";
    QString pauseSecs_ = "0";

    std::array<bool, 5> display_{true, true, true, true, false};
    std::array<bool, 5> peeks_{};
    bool offersHide_ = true;
    CompareOffer compare_;
    bool reading_ = false;
    bool continueOffered_ = false;
};
