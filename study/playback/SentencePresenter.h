#pragma once

#include "StudySession.h"

#include <QList>
#include <QObject>
#include <QString>

class DrawnToggle;
class Notifier;
class Pictures;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class StudyPanels;
class QWidget;

// The view of the current sentence: the English line and its letter mask,
// the translation and its mask, the note, the sentence counter, the two
// display toggles with their one-off peeks, and the sentence buttons. It
// draws what the session presents and forwards the buttons to it. Owns the
// English and Chinese bands, the counter Frame1, the toggles Frame7/Frame8
// and the sentence buttons Frame5.
class SentencePresenter : public QObject {
    Q_OBJECT
public:
    SentencePresenter(QWidget* form, StudySession* session, StudyPanels* panels, Pictures* pictures,
                      Notifier* notifier);

    // The counter's static captions "本课共有", "句，当前是第", "句".
    QList<QLabel*> counterCaptions() const {
        return {counterCaption3_, counterCaption4_, counterCaption5_};
    }

    // Display choices and their controls.
    DrawnToggle* englishToggle() const { return english_; } // Check1
    DrawnToggle* chineseToggle() const { return chinese_; } // Check2
    // Label1/Picture12/Label39 and Label2/Label41/Label40 by the choices.
    void applyEnglishChoice();
    void applyChineseChoice();
    // Note line placed at the translation's left edge, or out of sight.
    void showNoteBesideTranslation(bool besideTranslation);

    QLabel* Label1 = nullptr;
    QLabel* Label39 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label40 = nullptr;
    QLabel* Label41 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QFrame* Frame1 = nullptr;
    QFrame* Frame5 = nullptr;
    QFrame* Frame7 = nullptr;
    QFrame* Frame8 = nullptr;
    QFrame* Shape1 = nullptr;
    QFrame* Shape2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command36 = nullptr;

    // Letter mask: each of the 52 ASCII letters becomes "_".
    static QString englishMask(const QString& english);
    // Chinese mask: "■" for everything but "，", "。", "？", "！".
    static QString chineseMask(const QString& chinese);

public slots:
    // Draws the session's current sentence (ty).
    void ty();
    void showCounter(int sentenceNo, int sentenceCount);
    void showNavigation(bool previous, bool next);
    void Command5_Click();  // English peek
    void Command36_Click(); // Chinese peek
    void showPeek(StudySession::Choice choice, bool peeked);

signals:
    // A sentence was drawn: its words are laid out and the dictation
    // counters reset by their owners.
    void presented();
    // First pointer event over the next-sentence button.
    void nextButtonPointer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildBands(QWidget* form, Pictures* pictures);
    void buildCounter(QWidget* form);
    void buildButtons(QWidget* form);
    void layOutCounter();

    StudySession* session_;
    StudyPanels* panels_;
    Notifier* notifier_;
    QWidget* form_;
    QLineEdit* text1_ = nullptr; // RecordText
    QLabel* counterCaption3_ = nullptr;
    QLabel* counterCaption4_ = nullptr;
    QLabel* counterCaption5_ = nullptr;
    DrawnToggle* english_ = nullptr;
    DrawnToggle* chinese_ = nullptr;
};
