#pragma once

#include "ResultsKeeper.h"

#include <QObject>
#include <QString>

class Notifier;
class QListWidget;
class QPushButton;
class QWidget;

// The book's dictation results in the panel Picture8: title "本册听写成绩",
// the list List2 with one entry per lesson and its star, the legend, the
// buttons "清除" (Command26), "关闭" (Command27) and the panel's own close
// button (Command17_3). Passing a lesson stars it and writes the file.
class BookResultsPanel : public QObject {
    Q_OBJECT
public:
    // `notifier` tells the learner when the results cannot be written; it
    // may be null. Not owned.
    BookResultsPanel(QWidget* picture8, ProgramFolder folder, Notifier* notifier,
                     QObject* parent = nullptr);
    // The panel's controls when the window has built them.
    struct Controls {
        QListWidget* list2 = nullptr;
        QPushButton* command26 = nullptr;   // 清除
        QPushButton* command27 = nullptr;   // 关闭
        QPushButton* command17_3 = nullptr; // ×
    };
    // With `controls.list2` null the panel is built here, as without controls.
    BookResultsPanel(QWidget* picture8, const Controls& controls, ProgramFolder folder,
                     Notifier* notifier, QObject* parent = nullptr);

    const ResultsKeeper& results() const { return keeper_; }
    QWidget* panel() const { return picture8_; }
    QListWidget* list() const { return list2_; }
    // The typing box keeps the focus while the panel is open, so the panel
    // is placed where it leaves the typing box in view. Not owned; may be null.
    void setKeepClear(QWidget* typingBox) { keepClear_ = typingBox; }

public slots:
    // A book was chosen: its name (Combo1) and the text of its results file.
    void setBook(const QString& bookName, const QString& resultsText);
    // "☆" + title becomes "★" + title; the panel shows; the file is written.
    void MarkLessonPassed(const QString& lessonTitle);
    // "成绩(&G)" (Command28): fill List2 and show the panel.
    void ShowBookResults();
    void Command26_Click();   // clear: every "★" becomes "☆"; show; write
    void Command27_Click();   // close
    void Command17_3_Click(); // close

signals:
    // The keyboard focus goes back to the typing box Text2.
    void focusTypingBoxRequested();

private:
    void save();
    void build();
    void placeClearOfTypingBox();

    QWidget* picture8_;
    QWidget* keepClear_ = nullptr;
    Notifier* notifier_;
    ResultsKeeper keeper_;
    QListWidget* list2_ = nullptr;
    QPushButton* command26_ = nullptr;
    QPushButton* command27_ = nullptr;
    QPushButton* command17_3_ = nullptr;
};
