#pragma once

#include <QObject>

class StudyPanels;
class StudySession;
class WholeTextPanel;
class WholeTextScroll;

// The view of reading the whole lesson aloud: the read-all button Command6
// and the pause button Command7 show the session's reading state and forward
// their presses; the row being read is underlined and kept in view.
class AutoRead : public QObject {
    Q_OBJECT
public:
    AutoRead(StudySession* session, StudyPanels* panels, WholeTextPanel* panel,
             WholeTextScroll* scroll);

    static QString readAllCaption();  // " 全文朗读(&R)"
    static QString stopCaption();     // " 停止朗读(&S)"
    static QString pauseCaption();    // " 暂停朗读(&P)"
    static QString continueCaption(); // " 继续朗读(&A)"

public slots:
    void Command6_Click();
    void Command7_Click();
    // A click on the list background or its viewport stops the reading.
    void Picture2_Click();
    void showReading();
    void underline(int row);
    void keepInView(int row);

private:
    StudySession* session_;
    StudyPanels* panels_;
    WholeTextPanel* panel_;
    WholeTextScroll* scroll_;
};
