#pragma once

#include <QObject>
#include <QString>
#include <array>

class Pictures;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class StudySession;
class QWidget;
class ClickLabel;

// The view of the read count and pause (Frame2: 朗读 Combo2 次, 间隔 Combo3 秒,
// the arrows Command30/Command31) and of the speed choice (Frame4: 慢速,
// 常速, 快速). It shows what the session holds and forwards what the learner
// types and picks; the play cycle itself is the session's.
class SentencePlayback : public QObject {
    Q_OBJECT
public:
    SentencePlayback(QWidget* form, StudySession* session, Pictures* pictures);

    QComboBox* Combo2() const { return combo2_; }
    QComboBox* Combo3() const { return combo3_; }
    QFrame* Frame2() const { return frame2_; }
    QFrame* Frame4() const { return frame4_; }

public slots:
    void Combo2_Click();
    void Combo3_Click();
    void Command30_Click();
    void Command31_Click();
    void Label20_Click(int k);
    void showRepeatTexts(const QString& readTimes, const QString& pauseSecs);
    void showSpeed(int k);

signals:
    void focusTypingBox();
    void focusKeySink();

private:
    void buildRepeatStrip(QWidget* form);
    void buildSpeedChoice(QWidget* form);
    void focusAfterChoice();

    StudySession* session_;
    Pictures* pictures_;
    QFrame* frame2_ = nullptr;
    QFrame* frame4_ = nullptr;
    QComboBox* combo2_ = nullptr;
    QComboBox* combo3_ = nullptr;
    QPushButton* command30_ = nullptr;
    QPushButton* command31_ = nullptr;
    std::array<QRadioButton*, 3> options_{};
    std::array<ClickLabel*, 3> speedLabels_{};
    std::array<QLabel*, 3> speedMarks_{};
};
