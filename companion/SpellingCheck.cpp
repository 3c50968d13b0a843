/*
 * Implements the F9 spelling check on a line edit owned by the host window. The edit stays hidden
 * until start and is hidden again by stop or Escape. On Enter it compares the typed letters with
 * the sentence last given to setSentence. The event filter on the edit turns Return and Escape
 * into enter and stop, and asks for a typing sound on other keys.
 */
#include "SpellingCheck.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {
// Only ASCII letters take part in the comparison, so digits, punctuation and spaces are ignored on
// both sides.
bool isAsciiLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}
} // namespace

SpellingCheck::SpellingCheck(QWidget* host) : QObject(host), host_(host) {
    input_ = new QLineEdit(host);
    input_->setObjectName("SpellingInput");
    QFont font = input_->font();
    font.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")});
    font.setPointSizeF(12);
    input_->setFont(font);
    input_->hide();
    input_->installEventFilter(this);
}

QString SpellingCheck::letters(const QString& text) {
    QString out;
    for (QChar c : text)
        if (isAsciiLetter(c)) out += c.toLower();
    return out;
}

// The check stops at the first input character whose letter differs from the target. For example,
// with english "Hi, Bob." the target is "hibob". Input "hi bib" builds "hibi" at index 4, where
// 'i' differs from target[3] 'o', so the result is {false, 4}.
SpellingCheck::Result SpellingCheck::check(const QString& input, const QString& english) {
    const QString target = letters(english);
    QString typed;
    int stop = int(input.size());
    for (int i = 0; i < input.size(); ++i) {
        if (isAsciiLetter(input[i])) typed += input[i].toLower();
        // Characters before the first letter never stop the check. A non-letter after a letter
        // only re-checks the last letter, which already matched.
        if (typed.isEmpty()) continue;
        const qsizetype at = typed.size() - 1;
        // A letter beyond the target's length counts as wrong, so surplus letters stop the check
        // at the first one.
        if (at >= target.size() || typed[at] != target[at]) {
            stop = i;
            break;
        }
    }
    // When every letter matched, stop keeps input.size(), so enter's one-character selection falls
    // at the end of the text.
    return {typed == target, stop};
}

void SpellingCheck::start(bool showEnglish) {
    if (showEnglish)
        emit message(QStringLiteral("Lingotra"),
                     QStringLiteral("请在“显示英文句子”处于未选中状态时使用此功能（快捷键F9）。"));
    emit revealEnglish();
    // A second F9 while the input is on only gives it focus again, without a second shownChanged.
    if (!on_) {
        on_ = true;
        input_->show();
        emit shownChanged(true);
    }
    input_->setFocus(Qt::OtherFocusReason);
}

void SpellingCheck::stop() {
    if (!on_) return;
    on_ = false;
    input_->hide();
    emit shownChanged(false);
    // Focus returns to the host so that its own key handling gets the keys again.
    host_->setFocus(Qt::OtherFocusReason);
}

void SpellingCheck::clear() {
    input_->clear();
}

void SpellingCheck::enter() {
    const Result r = check(input_->text(), english_);
    input_->setSelection(r.selectionStart, 1);
    if (!r.correct) {
        emit sound(QStringLiteral("wrong.wav"));
        return;
    }
    emit passed();
}

bool SpellingCheck::eventFilter(QObject* watched, QEvent* event) {
    if (watched == input_ && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            enter();
            return true;
        }
        if (ke->key() == Qt::Key_Escape) {
            stop();
            return true;
        }
        // Any key that produces text, and Backspace, asks for the typing click; the event still
        // goes on to the edit.
        if (!ke->text().isEmpty() || ke->key() == Qt::Key_Backspace)
            emit sound(QStringLiteral("type.wav"));
    }
    return QObject::eventFilter(watched, event);
}
