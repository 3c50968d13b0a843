#pragma once

#include <QObject>

class QWidget;
class QPushButton;
class StudySession;

// The window's shortcut keys, seen before the focused control sees them:
// PageUp/PageDown previous/next sentence, F1 first sentence, F7 read, F8
// English hint, F9 Chinese hint, and in dictation F7 replay, F8 hint, F12 redo.
class ShortcutKeys : public QObject {
    Q_OBJECT
public:
    // The dictation buttons that F7, F8 and F12 press.
    struct DictationButtons {
        QPushButton* replay = nullptr; // Command22 复读
        QPushButton* hint = nullptr;   // Command23 提示
        QPushButton* redo = nullptr;   // Command25 重做
    };
    // `englishPeek` and `chinesePeek` are the peeks of F8 and F9.
    ShortcutKeys(QWidget* form, StudySession* session, QPushButton* englishPeek,
                 QPushButton* chinesePeek);
    void setDictationButtons(DictationButtons buttons) { dictation_ = buttons; }

    // Applies the table; true when the key had an action.
    bool handle(int key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void press(QPushButton* button);
    QWidget* form_;
    StudySession* session_;
    QPushButton* englishPeek_;
    QPushButton* chinesePeek_;
    DictationButtons dictation_;
};
