#pragma once

#include "DictationCheck.h"
#include "ProgramFolder.h"
#include "StudyMode.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class BookResultsPanel;
class DictationProgress;
class InterfaceSounds;
class Notifier;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

// The controls of the dictation frames when the window has built them. Any
// left null is made in its frame and lined up there.
struct DictationFrameControls {
    QPushButton* command22 = nullptr; // 复读
    QPushButton* command23 = nullptr; // 提示
    QPushButton* command25 = nullptr; // 重做
    QPushButton* command24 = nullptr; // 首句
    QPushButton* command28 = nullptr; // 成绩
    QLabel* label27 = nullptr;        // hints
    QLabel* label28 = nullptr;        // wrong checks
    QLabel* label29 = nullptr;        // replays
    QLabel* label30 = nullptr;        // score
    QComboBox* combo5 = nullptr;      // pass mark, with its captions and arrow
};

// The window's controls the dictation works with. Text2 is a QLineEdit,
// QPlainTextEdit or QTextEdit. The frames' controls are the ones handed over
// in `controls`; missing ones are made in their frame, and a null frame gets
// hidden ones.
struct DictationWidgets {
    QWidget* text2 = nullptr;  // the typing box
    QLabel* label1 = nullptr;  // the sentence (its caption is the sentence checked)
    QLabel* label39 = nullptr; // the sentence's letter mask
    QWidget* frame11 =
        nullptr; // Command22 复读, Command23 提示, Command25 重做, Command24, Command28
    QWidget* frame12 = nullptr; // Label27 提示, Label28 错误, Label29 复读, Label30 score
    QWidget* frame13 = nullptr; // "过关分数：" Combo5 "分", Command29
    // Read live when given: the next-sentence button (Command1), enabled
    // except on the lesson's last sentence, and the lesson list (List1),
    // whose current entry is the title starred when the lesson is passed.
    QWidget* nextSentenceButton = nullptr;
    QListWidget* lessonList = nullptr;
    // Read live when given: the window's StudyMode, so that a tab click
    // needs no call of setStudyMode.
    std::function<StudyMode()> studyMode = nullptr;
    // Read live when given, before the next-sentence button: whether the
    // current sentence is not the lesson's last. The button is enabled on
    // the last sentence too after a restart at sentence 1, which would keep
    // a one-sentence lesson from ever being passed.
    std::function<bool()> moreSentences = nullptr;
    // Read live when given: the sentence the entry is checked against;
    // otherwise Label1's caption.
    std::function<QString()> sentence = nullptr;
    DictationFrameControls controls{};
};

// The dictation test and the spelling check of sentence study: Enter in
// Text2 compares the letters of the entry with the sentence, selects the
// first wrong letter, scores hints, wrong checks and replays against the
// pass mark, and moves on once the learner has closed the result message.
class DictationController : public QObject {
    Q_OBJECT
public:
    // progress and results are the dictation's own parts; sounds and the
    // notifier may be null. None is owned.
    DictationController(const DictationWidgets& widgets, ProgramFolder folder,
                        InterfaceSounds* sounds, Notifier* notifier, DictationProgress* progress,
                        BookResultsPanel* results, QObject* parent = nullptr);
    ~DictationController() override;

    // The counters of the current sentence (Label27 to Label30 show them).
    const DictationCounters& counters() const { return counters_; }
    QString passMark() const;
    QComboBox* passMarkBox() const { return combo5_; }
    QPushButton* button(int commandNumber) const; // 22 .. 25, 28
    StudyMode studyMode() const { return w_.studyMode ? w_.studyMode() : studyMode_; }
    bool hasNextSentence() const;
    QString lessonTitle() const;

public slots:
    // Sentence study and dictation; other modes only check.
    void setStudyMode(StudyMode studyMode);
    // Without a next-sentence button: false exactly on the lesson's last sentence.
    void setHasNextSentence(bool enabled);
    // Without a lesson list: the title starred when the lesson is passed.
    void setLessonTitle(const QString& title);
    // Every presented sentence: counters 0, 0, 0, 100; Text2 emptied and focused.
    void sentencePresented();

    // A character typed into Text2 (13 is Enter).
    void Text2_KeyPress(int keyAscii);
    void CheckTyping();
    void Command22_Click(); // replay (F7)
    void Command23_Click(); // hint (F8)
    void Command25_Click(); // redo (F12)

    // The pass mark restored from the settings file; the rule applies to it.
    void setPassMarkText(const QString& text);
    void Combo5_Change(const QString& text);
    void Combo5_Click();

signals:
    void playSentenceRequested(); // PlaySentence
    void nextSentenceRequested(); // NextSentence

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void writeCounters(const DictationCounters& c);
    void focusTyping();
    QString typedText() const;
    void clearTyped();
    void selectTyped(int start, int length);
    void playSound(const QString& name);
    // Scores the sentence against the pass mark. A fail is shown and the
    // sentence is redone; a pass gives the score for the caller's message.
    std::optional<QString> scorePassedSentence();
    void showResult(const QString& text);
    // The window the typing box sits in owns the messages.
    QWidget* messageParent() const;

    DictationWidgets w_;
    DictationCounters counters_;
    ProgramFolder folder_;
    InterfaceSounds* sounds_;
    Notifier* notifier_;
    DictationProgress* progress_;
    BookResultsPanel* results_;
    QWidget* holder_ = nullptr; // parent of the controls of missing frames
    QPushButton* command22_;
    QPushButton* command23_;
    QPushButton* command24_;
    QPushButton* command25_;
    QPushButton* command28_;
    QLabel* label27_;
    QLabel* label28_;
    QLabel* label29_;
    QLabel* label30_;
    QComboBox* combo5_;
    StudyMode studyMode_ = StudyMode::Sentence;
    bool hasNext_ = true;
    QString lessonTitle_;
};
