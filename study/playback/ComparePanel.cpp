#include "ComparePanel.h"

#include "DrawnToggle.h"
#include "Notifier.h"
#include "StudyPanels.h"
#include "StudySession.h"
#include "Ui.h"
#include "VoiceRecorder.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <cmath>

namespace {
// The label's one-line size for its caption.
QSize naturalSize(const QLabel* label) {
    const QFontMetrics fm(label->font());
    const int m = 2 * label->margin() + 2 * label->frameWidth();
    return QSize(fm.horizontalAdvance(label->text()) + m + 2, fm.height() + m);
}
} // namespace

QString ComparePanel::noDeviceTitle() {
    return QString::fromUtf8("使用提示");
}

QString ComparePanel::noDeviceMessage() {
    return QString::fromUtf8("没有找到可用的录音设备，无法录音。请连接麦克风后重新打开本软件。");
}

ComparePanel::ComparePanel(QWidget* form, StudySession* session, StudyPanels* panels,
                           VoiceRecorder* recorder, Notifier* notifier)
    : QObject(form), form_(form), session_(session), recorder_(recorder), notifier_(notifier) {
    setObjectName("ComparePanel");
    Command8 = panels->Command8;
    Command9 = panels->Command9;
    Command10 = panels->Command10;
    Command11 = panels->Command11;
    Command12 = panels->Command12;
    Command13 = panels->Command13;
    Command14 = panels->Command14;
    Command15 = panels->Command15;
    Label10 = panels->Label10;
    Label11 = panels->Label11;
    Label7_11 = panels->Label7_11;
    Check4 = panels->compareChinese;

    // The file may hold a recording of an earlier run: nothing can be
    // compared or played until this run has made one.
    session_->setCompareOffer({});
    showOffer();
    connect(session_, &StudySession::compareOfferChanged, this, &ComparePanel::showOffer);

    connect(Command8, &QPushButton::clicked, this, &ComparePanel::Command8_Click);
    connect(Command9, &QPushButton::clicked, this, &ComparePanel::Command9_Click);
    connect(Command10, &QPushButton::clicked, this, &ComparePanel::Command10_Click);
    connect(Command11, &QPushButton::clicked, this, &ComparePanel::Command11_Click);
    connect(Command12, &QPushButton::clicked, this, &ComparePanel::Command12_Click);
    connect(Command13, &QPushButton::clicked, this, &ComparePanel::Command13_Click);
    connect(Command14, &QPushButton::clicked, this, &ComparePanel::Command14_Click);
    connect(Command15, &QPushButton::clicked, this, &ComparePanel::Command15_Click);
    connect(session_, &StudySession::sentencePresented, this, &ComparePanel::sentencePresented);
    connect(session_, &StudySession::navigationChanged, this, &ComparePanel::showNavigation);
    connect(session_->cycle(), &SentenceCycle::playEnded, this, &ComparePanel::sentenceEnded);
    if (recorder_) connect(recorder_, &VoiceRecorder::done, this, &ComparePanel::MMControl1_Done);
    Check4->showChoice(session_, StudySession::Choice::CompareChinese);
    connect(Check4, &DrawnToggle::changed, this, &ComparePanel::Check4_Change);
    Check4_Change(session_->shows(StudySession::Choice::CompareChinese));
}

bool ComparePanel::loopActive() const {
    return session_->compareLooping();
}

void ComparePanel::showOffer() {
    const StudySession::CompareOffer& o = session_->compareOffer();
    Command9->setEnabled(o.loop);
    Command10->setEnabled(o.stop);
    Command12->setEnabled(o.take);
}

void ComparePanel::offer(std::optional<bool> loop, std::optional<bool> stop,
                         std::optional<bool> take) {
    StudySession::CompareOffer o = session_->compareOffer();
    if (loop) o.loop = *loop;
    if (stop) o.stop = *stop;
    if (take) o.take = *take;
    session_->setCompareOffer(o);
}

void ComparePanel::Command8_Click() {
    if (recorder_) recorder_->record();
    // A recording that silently never happens would look like one that did:
    // say so, once, and leave the buttons as a recording press leaves them.
    if ((!recorder_ || !recorder_->isRecording()) && !toldNoDevice_) {
        toldNoDevice_ = true;
        notifier_->information(form_, noDeviceTitle(), noDeviceMessage());
    }
    offer({}, true, {});
}

void ComparePanel::Command10_Click() {
    offer(true, false, true);
    if (recorder_) recorder_->stop();
    session_->stop();
}

void ComparePanel::Command9_Click() {
    offer(false, true, {});
    Command11_Click();
}

void ComparePanel::Command11_Click() {
    // One voice at a time: the recording, if it is playing, gives way to the
    // sentence, and the loop goes on from the sentence's end. A recording in
    // progress is left running.
    if (recorder_ && recorder_->isPlaying()) recorder_->stop();
    session_->PlaySentence();
}

void ComparePanel::Command12_Click() {
    // The sentence gives way to the recording likewise; in the loop the
    // recording's end brings the sentence back.
    session_->stop();
    if (recorder_) recorder_->play();
}

bool ComparePanel::inCompareMode() const {
    return session_->inMode(StudyMode::Compare);
}

void ComparePanel::Command13_Click() {
    session_->PrevSentence();
}

void ComparePanel::Command14_Click() {
    session_->NextSentence();
}

void ComparePanel::sentencePresented(bool moved) {
    showSentence();
    if (!moved) return;
    // Whatever moved the sentence (these buttons, the keys, 首句, the other
    // modes' buttons), a take of the previous sentence is no model for it.
    if (inCompareMode())
        endComparing();
    else
        forgetRecording();
}

void ComparePanel::Command15_Click() {
    session_->FirstSentence();
}

void ComparePanel::showNavigation(bool previous, bool next) {
    Command13->setEnabled(previous);
    Command14->setEnabled(next);
}

void ComparePanel::showSentence() {
    const int limit = Ui::left(Label7_11) + Ui::width(Label7_11) - 700;
    Label10->setText(session_->sentence().English);
    Label10->setWordWrap(false);
    const QSize natural = naturalSize(Label10);
    int w = twips(natural.width()), h = twips(natural.height());
    if (w > limit && limit > 0) {
        const int divisor = std::max(1, int(std::lround(limit * 0.95)));
        h = (w / divisor + 1) * h;
        w = limit;
        Label10->setWordWrap(true);
    }
    Ui::resize(Label10, w, h);
    Label11->setText(session_->sentence().Chinese);
    Label11->setWordWrap(true);
    Ui::resize(Label11, Ui::width(Label10), std::max(Ui::height(Label11), 450));
    Ui::setTop(Label11, Ui::top(Label10) + Ui::height(Label10) + 200);
}

void ComparePanel::lessonLoaded() {
    forgetRecording();
}

void ComparePanel::forgetRecording() {
    session_->setCompareOffer({});
    if (recorder_) recorder_->stop();
}

void ComparePanel::endComparing() {
    forgetRecording();
    session_->stop();
}

void ComparePanel::sentenceEnded() {
    if (inCompareMode() && loopActive() && recorder_) recorder_->play();
}

void ComparePanel::MMControl1_Done() {
    // Only in this mode: after the learner has moved to another mode, a
    // recording still playing out must not start the sentence there.
    if (inCompareMode() && loopActive()) session_->PlaySentence();
}

void ComparePanel::Check4_Change(bool on) {
    Label11->setVisible(on);
}
