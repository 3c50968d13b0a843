/*
 * Runs the dictation frame's controls. The constructor uses the controls the window handed over
 * and makes the missing ones in frames 11 to 13, or in a parentless holder when a frame is
 * missing. It wires the buttons to its own slots, to DictationProgress and to BookResultsPanel,
 * and filters key presses on Text2. counters_ holds the current sentence's hint, error and replay
 * counts and is mirrored into the labels by writeCounters. Enter in Text2 runs CheckTyping, which
 * compares the typed text, counts errors, scores the sentence against the pass mark in Combo5 and
 * asks for the next sentence through signals.
 */
#include "DictationController.h"

#include "BookResultsPanel.h"
#include "DictationProgress.h"
#include "InterfaceSounds.h"
#include "Notifier.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {

QPushButton* makeButton(const QString& caption, const QString& name, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus); // the typing box keeps the keyboard
    return b;
}

// Plain-text format keeps captions and counter values from being read as rich text.
QLabel* makeLabel(const QString& text, const QString& name, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

DictationController::DictationController(const DictationWidgets& widgets, ProgramFolder folder,
                                         InterfaceSounds* sounds, Notifier* notifier,
                                         DictationProgress* progress, BookResultsPanel* results,
                                         QObject* parent)
    : QObject(parent), w_(widgets), folder_(std::move(folder)), sounds_(sounds),
      notifier_(notifier), progress_(progress), results_(results) {
    // With no frame from the window, a new frame is made under holder_. holder_ is created on
    // first need and deleted in the destructor, together with every frame and control under it.
    auto frameOr = [this](QWidget* frame) {
        if (frame) return frame;
        if (!holder_) holder_ = new QWidget;
        return new QWidget(holder_);
    };

    // Controls the window handed over are used as they are; missing ones
    // are made here and lined up in their frame.
    auto row = [](QWidget* frame) {
        // Reuses the frame's horizontal layout, or makes one only when the frame has no layout at
        // all. A frame with another kind of layout yields null, and addMade then leaves the made
        // widget as an unplaced child of the frame.
        auto* layout = qobject_cast<QHBoxLayout*>(frame->layout());
        if (!layout && !frame->layout()) {
            layout = new QHBoxLayout(frame);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        return layout;
    };
    auto addMade = [&](QWidget* frame, QWidget* w) {
        if (QHBoxLayout* layout = row(frame)) layout->addWidget(w);
    };
    const DictationFrameControls& given = w_.controls;

    QWidget* buttons = frameOr(w_.frame11);
    auto button = [&](QPushButton* handed, const QString& name, const QString& caption) {
        if (handed) return handed;
        QPushButton* b = makeButton(caption, name, buttons);
        addMade(buttons, b);
        return b;
    };
    // Made buttons are added in this order, which sets their left-to-right order in the row.
    command22_ = button(given.command22, QStringLiteral("Command22"), QStringLiteral("复读(&R)"));
    command23_ = button(given.command23, QStringLiteral("Command23"), QStringLiteral("提示(&H)"));
    command25_ = button(given.command25, QStringLiteral("Command25"), QStringLiteral("重做(&N)"));
    command24_ = button(given.command24, QStringLiteral("Command24"), QStringLiteral("首句(&F)"));
    command28_ = button(given.command28, QStringLiteral("Command28"), QStringLiteral("成绩(&G)"));
    connect(command22_, &QPushButton::clicked, this, &DictationController::Command22_Click);
    connect(command23_, &QPushButton::clicked, this, &DictationController::Command23_Click);
    connect(command25_, &QPushButton::clicked, this, &DictationController::Command25_Click);
    // Command24 and Command28 are connected only to objects that exist, so without progress or
    // results they do nothing when clicked.
    if (progress_)
        connect(command24_, &QPushButton::clicked, progress_, &DictationProgress::Command24_Click);
    if (results_)
        connect(command28_, &QPushButton::clicked, results_, &BookResultsPanel::ShowBookResults);

    QWidget* counters = frameOr(w_.frame12);
    // A made counter gets its caption label, if any, to the left of its value label.
    auto counter = [&](QLabel* handed, const QString& name, const QString& caption,
                       const QString& value) {
        if (handed) return handed;
        QLabel* l = makeLabel(value, name, counters);
        if (!caption.isEmpty())
            addMade(counters, makeLabel(caption, name + QStringLiteral("Caption"), counters));
        addMade(counters, l);
        return l;
    };
    label27_ = counter(given.label27, QStringLiteral("Label27"), QStringLiteral("提示："),
                       QStringLiteral("0"));
    label28_ = counter(given.label28, QStringLiteral("Label28"), QStringLiteral("错误："),
                       QStringLiteral("0"));
    label29_ = counter(given.label29, QStringLiteral("Label29"), QStringLiteral("复读："),
                       QStringLiteral("0"));
    label30_ = counter(given.label30, QStringLiteral("Label30"), QString(), QStringLiteral("100"));
    label30_->hide(); // the score has no place of its own; the messages show it

    QWidget* passMark = frameOr(w_.frame13);
    combo5_ = given.combo5;
    if (!combo5_) {
        // Editable with NoInsert: the learner may type any mark, but typing does not add items to
        // the list.
        combo5_ = new QComboBox(passMark);
        combo5_->setObjectName(QStringLiteral("Combo5"));
        combo5_->setEditable(true);
        combo5_->setInsertPolicy(QComboBox::NoInsert);
        combo5_->addItems({"60", "70", "80", "90", "100"});
        addMade(passMark,
                makeLabel(QStringLiteral("过关分数："), QStringLiteral("Label42"), passMark));
        addMade(passMark, combo5_);
        addMade(passMark, makeLabel(QStringLiteral("分"), QStringLiteral("Label43"), passMark));
        auto* command29 = makeButton(QStringLiteral("▼"), QStringLiteral("Command29"), passMark);
        addMade(passMark, command29);
        connect(command29, &QPushButton::clicked, combo5_, &QComboBox::showPopup);
    }
    // Connected to whichever combo is in use, handed over or made. Edits go through the pass-mark
    // rule, and choosing an item returns the focus.
    connect(combo5_, &QComboBox::editTextChanged, this, &DictationController::Combo5_Change);
    connect(combo5_, &QComboBox::activated, this, &DictationController::Combo5_Click);

    if (w_.text2) w_.text2->installEventFilter(this);
}

// Deleting holder_ also deletes every frame and control made under it; controls handed over are
// not touched.
DictationController::~DictationController() {
    delete holder_;
}

// Only 22, 23, 24, 25 and 28 name buttons; any other number gives null.
QPushButton* DictationController::button(int commandNumber) const {
    switch (commandNumber) {
    case 22:
        return command22_;
    case 23:
        return command23_;
    case 24:
        return command24_;
    case 25:
        return command25_;
    case 28:
        return command28_;
    default:
        return nullptr;
    }
}

// The counters are strings and are shown as given. This is the one place that updates counters_,
// so the labels always match it.
void DictationController::writeCounters(const DictationCounters& c) {
    counters_ = c;
    label27_->setText(c.HintCount);
    label28_->setText(c.ErrorCount);
    label29_->setText(c.ReplayCount);
    label30_->setText(c.SentenceScore);
}

// Returns the text as typed, uncorrected if Combo5_Change has not run yet.
QString DictationController::passMark() const {
    return combo5_->currentText();
}

void DictationController::setStudyMode(StudyMode studyMode) {
    studyMode_ = studyMode;
}
void DictationController::setHasNextSentence(bool enabled) {
    hasNext_ = enabled;
}
void DictationController::setLessonTitle(const QString& title) {
    lessonTitle_ = title;
}

// A moreSentences callback wins over the Next button's enabled state, and hasNext_ counts only
// when neither is given.
bool DictationController::hasNextSentence() const {
    if (w_.moreSentences) return w_.moreSentences();
    return w_.nextSentenceButton ? w_.nextSentenceButton->isEnabled() : hasNext_;
}

// With a lesson list, the current item's text is used, and an empty string when nothing is
// selected; otherwise it is the title set by setLessonTitle.
QString DictationController::lessonTitle() const {
    if (w_.lessonList) {
        const QListWidgetItem* item = w_.lessonList->currentItem();
        return item ? item->text() : QString();
    }
    return lessonTitle_;
}

// A new sentence starts with default counters and an empty, focused typing box.
void DictationController::sentencePresented() {
    writeCounters(DictationCounters{});
    clearTyped();
    focusTyping();
}

// Text2 may be a line edit, a plain text edit or a rich text edit; any other widget, or none,
// gives empty text.
QString DictationController::typedText() const {
    if (auto* line = qobject_cast<QLineEdit*>(w_.text2)) return line->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w_.text2)) return plain->toPlainText();
    if (auto* rich = qobject_cast<QTextEdit*>(w_.text2)) return rich->toPlainText();
    return {};
}

void DictationController::clearTyped() {
    if (auto* line = qobject_cast<QLineEdit*>(w_.text2)) line->clear();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w_.text2)) plain->clear();
    if (auto* rich = qobject_cast<QTextEdit*>(w_.text2)) rich->clear();
}

// A length of zero puts the caret at `start` without selecting anything.
void DictationController::selectTyped(int start, int length) {
    if (auto* line = qobject_cast<QLineEdit*>(w_.text2)) {
        if (length > 0)
            line->setSelection(start, length);
        else
            line->setCursorPosition(start);
        return;
    }
    // The first setPosition moves both anchor and caret; the second, with KeepAnchor, extends the
    // selection over `length` characters.
    auto apply = [&](QTextCursor cursor) {
        cursor.setPosition(start);
        if (length > 0) cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        return cursor;
    };
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w_.text2))
        plain->setTextCursor(apply(plain->textCursor()));
    if (auto* rich = qobject_cast<QTextEdit*>(w_.text2))
        rich->setTextCursor(apply(rich->textCursor()));
}

void DictationController::focusTyping() {
    if (w_.text2) w_.text2->setFocus();
}

// With no sound player, nothing plays.
void DictationController::playSound(const QString& name) {
    if (sounds_) sounds_->play(folder_.interfaceSoundPath(name));
}

QWidget* DictationController::messageParent() const {
    return w_.text2 ? w_.text2->window() : nullptr;
}

// Judges the sentence's score against the pass mark and writes the judged score into Label30. A
// pass returns the score. A fail shows the fail message and redoes the sentence through
// Command25_Click, which resets the counters, replays the sentence and clears the typing, and then
// returns nullopt.
std::optional<QString> DictationController::scorePassedSentence() {
    const SentenceVerdict verdict = judgeSentence(counters_.SentenceScore, passMark());
    label30_->setText(verdict.score);
    if (verdict.passed) return verdict.score;
    showResult(failMessage(verdict.score));
    Command25_Click();
    return std::nullopt;
}

void DictationController::showResult(const QString& text) {
    if (notifier_) notifier_->information(messageParent(), kResultTitle, text);
}

// 13 stands for Enter, as passed by eventFilter. Every other key only plays the typing sound.
void DictationController::Text2_KeyPress(int keyAscii) {
    if (studyMode() == StudyMode::Dictation) {
        // A hint lasts until the next key.
        if (w_.label1) w_.label1->hide();
        if (w_.label39) w_.label39->show();
    }
    if (keyAscii != 13) {
        playSound(QStringLiteral("type.wav"));
        return;
    }
    CheckTyping();
}

// The sentence comes from the sentence callback when one is given, else from Label1's text. The
// part of the typing chosen by the check is selected in either case.
void DictationController::CheckTyping() {
    const QString sentence = w_.sentence ? w_.sentence()
                             : w_.label1 ? w_.label1->text()
                                         : QString();
    const TypingCheck check = ::CheckTyping(sentence, typedText());
    selectTyped(check.selectStart, check.selectLength);

    // A wrong answer plays the error sound, and only Dictation mode counts it as an error.
    if (!check.correct) {
        playSound(QStringLiteral("wrong.wav"));
        if (studyMode() == StudyMode::Dictation) {
            DictationCounters c = counters();
            c.addError();
            writeCounters(c);
        }
        return;
    }

    // In Sentence mode a correct sentence just advances. Dictation mode scores it first and
    // advances only on a pass, showing the pass message before the signal and marking progress
    // after it. Other modes do nothing.
    if (hasNextSentence()) {
        if (studyMode() == StudyMode::Sentence) {
            emit nextSentenceRequested();
            return;
        }
        if (studyMode() != StudyMode::Dictation) return;
        const std::optional<QString> score = scorePassedSentence();
        if (!score) return;
        showResult(passMessage(*score));
        emit nextSentenceRequested();
        if (progress_) progress_->MarkSentencePassed();
        return;
    }

    // On the last sentence, Sentence mode only announces that the lesson is finished.
    if (studyMode() == StudyMode::Sentence) {
        if (notifier_) notifier_->information(messageParent(), kFinishedTitle, kFinishedMessage);
        return;
    }
    if (studyMode() != StudyMode::Dictation) return;
    // Once the lesson is complete, its last sentence counts no more.
    if (!progress_ || progress_->sentenceCount() <= progress_->done()) return;
    const std::optional<QString> score = scorePassedSentence();
    if (!score) return;
    // Progress is marked before the lesson message, and then the results panel stars the current
    // lesson title and writes the results file.
    progress_->MarkSentencePassed();
    showResult(lessonPassedMessage(*score));
    if (results_) results_->MarkLessonPassed(lessonTitle());
}

// Asks for the sentence to be played again and counts one replay.
void DictationController::Command22_Click() {
    emit playSentenceRequested();
    DictationCounters c = counters();
    c.addReplay();
    writeCounters(c);
    focusTyping();
}

// Shows Label1, hides Label39 until the next key, and counts one hint.
void DictationController::Command23_Click() {
    if (w_.label1) w_.label1->show();
    if (w_.label39) w_.label39->hide();
    DictationCounters c = counters();
    c.addHint();
    writeCounters(c);
    focusTyping();
}

// Resets the counters before the replay, so this redo is not counted as a replay.
void DictationController::Command25_Click() {
    writeCounters(DictationCounters{});
    emit playSentenceRequested();
    clearTyped();
    focusTyping();
}

void DictationController::setPassMarkText(const QString& text) {
    // Restoring the same text is still a change the rule must see.
    if (combo5_->currentText() == text)
        Combo5_Change(text);
    else
        combo5_->setEditText(text);
}

// correctedPassMark gives a value only when the text must change. Setting the corrected text then
// runs this slot again through editTextChanged, this time with the corrected text.
void DictationController::Combo5_Change(const QString& text) {
    const auto corrected = correctedPassMark(text);
    if (!corrected) return;
    if (notifier_) notifier_->message(messageParent(), kPassMarkTooLowMessage);
    combo5_->setEditText(*corrected);
}

void DictationController::Combo5_Click() {
    focusTyping();
}

// Return and Enter are consumed. Other keys with text and no Ctrl or Alt report their first
// character and still reach Text2, and keys without text, such as arrows, pass through untouched.
bool DictationController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == w_.text2 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Swallowed: no line break, no beep.
            Text2_KeyPress(13);
            return true;
        }
        const QString text = key->text();
        if (!text.isEmpty() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            Text2_KeyPress(text.at(0).unicode());
    }
    return QObject::eventFilter(watched, event);
}
