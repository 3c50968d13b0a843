/*
 * Applies the window's shortcut keys before the focused control sees them. An application-wide
 * event filter passes only plain key presses aimed at widgets inside the study window to handle.
 * handle maps each key to a session action or a button click according to the current study mode.
 * When handle returns true the key is consumed; when it returns false the key goes on to the
 * focused control.
 */
#include "ShortcutKeys.h"

#include "StudySession.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

ShortcutKeys::ShortcutKeys(QWidget* form, StudySession* session, QPushButton* englishPeek,
                           QPushButton* chinesePeek)
    : QObject(form), form_(form), session_(session), englishPeek_(englishPeek),
      chinesePeek_(chinesePeek) {
    qApp->installEventFilter(this);
}

bool ShortcutKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Key presses in other top-level windows, such as dialogs, pass through unchanged.
    if (!widget || widget->window() != form_) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl and Alt combinations are left to the controls.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    return handle(key->key());
}

void ShortcutKeys::press(QPushButton* button) {
    if (button) button->click();
}

bool ShortcutKeys::handle(int key) {
    const StudyMode mode = session_->mode();
    switch (key) {
    case Qt::Key_PageUp:
        if (!session_->previousAvailable()) return false;
        session_->PrevSentence();
        return true;
    case Qt::Key_PageDown:
        // PageDown acts only in sentence mode, while PageUp acts in any mode that has a previous
        // sentence.
        if (!session_->nextAvailable() || mode != StudyMode::Sentence) return false;
        session_->NextSentence();
        return true;
    case Qt::Key_F1:
        session_->FirstSentence();
        return true;
    case Qt::Key_F7:
        if (mode == StudyMode::Sentence)
            session_->PlaySentence();
        else if (mode == StudyMode::Dictation)
            press(dictation_.replay);
        else
            return false;
        return true;
    case Qt::Key_F8:
        if (mode == StudyMode::Sentence)
            press(englishPeek_);
        else if (mode == StudyMode::Dictation)
            press(dictation_.hint);
        else
            return false;
        return true;
    case Qt::Key_F9:
        press(chinesePeek_);
        return true;
    case Qt::Key_F12:
        if (mode != StudyMode::Dictation) return false;
        press(dictation_.redo);
        return true;
    default:
        return false;
    }
}
