/*
 * Builds two strips on the study form and keeps them in step with the session. Frame2 holds
 * editable combo boxes for the read count and the pause, each with a separate arrow button that
 * opens its list. Every typed change goes straight to the session, while a pick from the list or
 * Enter is forwarded as a choice and then moves the focus according to the mode. Frame4 holds
 * three speed captions, each with a mark picture and a hidden radio button. A caption click only
 * asks the session to choose; the marks change when the session reports the speed back through
 * showSpeed.
 */
#include "SentencePlayback.h"

#include "Design.h"
#include "Pictures.h"
#include "StudySession.h"
#include "Ui.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
QComboBox* makeSelector(QWidget* parent, const QString& name, const QStringList& items,
                        const QString& initial) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    // Enter must not add the typed text to the list; the text stays in the field and is handled as
    // a choice.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    c->setEditText(initial);
    c->lineEdit()->setAlignment(Qt::AlignCenter);
    // The arrow button beside the field opens the list; the field shows none.
    c->setStyleSheet("QComboBox::drop-down { width: 0px; border: 0px; }");
    return c;
}

QPushButton* makeArrow(QWidget* parent, const QString& name) {
    auto* b = new QPushButton(QString::fromUtf8("\u25BE"), parent);
    b->setObjectName(name);
    // A click on the arrow leaves the focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
} // namespace

SentencePlayback::SentencePlayback(QWidget* form, StudySession* session, Pictures* pictures)
    : QObject(form), session_(session), pictures_(pictures) {
    buildRepeatStrip(form);
    buildSpeedChoice(form);
    showRepeatTexts(session_->readTimes(), session_->pauseSecs());
    connect(session_, &StudySession::repeatTextsChanged, this, &SentencePlayback::showRepeatTexts);
    connect(session_, &StudySession::speedChanged, this, &SentencePlayback::showSpeed);
}

void SentencePlayback::buildRepeatStrip(QWidget* form) {
    using namespace Design;
    const int w = 3420, h = 330;
    // Sizes are in twips: the strip's right edge lines up with the band's right edge.
    frame2_ = Ui::frame(form, "Frame2", kBandLeft + kBandWidth - w, kContentTop + 60, w, h);
    auto caption = [&](const QString& name, const QString& text, int left) {
        auto* l = Ui::label(frame2_, name, text, left, 0, 420, h);
        l->setAlignment(Qt::AlignCenter);
        l->setProperty("role", "stripCaption");
    };
    QStringList counts;
    for (int i = 0; i <= 10; ++i)
        counts << QString::number(i);
    QStringList pauses = counts;
    // The pause list runs from 0 to 10, then 20, 30 and 60 seconds.
    pauses << "20"
           << "30"
           << "60";
    caption("ReadTimesCaption", QString::fromUtf8("朗读"), 0);
    combo2_ = makeSelector(frame2_, "Combo2", counts, "1");
    Ui::place(combo2_, 420, 15, 540, h - 30);
    command30_ = makeArrow(frame2_, "Command30");
    Ui::place(command30_, 960, 15, 240, h - 30);
    caption("ReadTimesUnit", QString::fromUtf8("次"), 1200);
    caption("PauseSecsCaption", QString::fromUtf8("间隔"), 1800);
    combo3_ = makeSelector(frame2_, "Combo3", pauses, "0");
    Ui::place(combo3_, 2220, 15, 540, h - 30);
    command31_ = makeArrow(frame2_, "Command31");
    Ui::place(command31_, 2760, 15, 240, h - 30);
    caption("PauseSecsUnit", QString::fromUtf8("秒"), 3000);

    // What is typed is in force at once; only a pick or Enter is a choice.
    connect(combo2_, &QComboBox::editTextChanged, session_, &StudySession::setReadTimes);
    connect(combo3_, &QComboBox::editTextChanged, session_, &StudySession::setPauseSecs);
    // activated fires on a pick from the list, even a pick of the item already shown.
    connect(combo2_, &QComboBox::activated, this, &SentencePlayback::Combo2_Click);
    connect(combo3_, &QComboBox::activated, this, &SentencePlayback::Combo3_Click);
    // A typed value confirmed with Enter is a choice as well.
    connect(combo2_->lineEdit(), &QLineEdit::returnPressed, this, &SentencePlayback::Combo2_Click);
    connect(combo3_->lineEdit(), &QLineEdit::returnPressed, this, &SentencePlayback::Combo3_Click);
    connect(command30_, &QPushButton::clicked, this, &SentencePlayback::Command30_Click);
    connect(command31_, &QPushButton::clicked, this, &SentencePlayback::Command31_Click);
}

void SentencePlayback::buildSpeedChoice(QWidget* form) {
    using namespace Design;
    const int w = 3240, h = Design::kBottomRowHeight;
    frame4_ = Ui::frame(form, "Frame4", kClientWidth - w - 250, kBottomRowTop, w, h);
    // The leading blanks leave room for the mark, which starts 60 twips left of its caption and is
    // 195 twips wide.
    const QStringList captions = {QString::fromUtf8("    慢速"), QString::fromUtf8("    常速"),
                                  QString::fromUtf8("    快速")};
    const QStringList optionTexts = {QString::fromUtf8("慢速"), QString::fromUtf8("常速"),
                                     QString::fromUtf8("快速")};
    for (int k = 0; k < 3; ++k) {
        auto* option = new QRadioButton(optionTexts[k], frame4_);
        option->setObjectName(QString("Option%1").arg(k + 1));
        // The middle option starts checked, matching the k == 1 mark drawn below.
        option->setChecked(k == 1);
        option->hide(); // the state holder; the caption and mark draw it
        options_[k] = option;
        auto* lb = new ClickLabel(frame4_);
        lb->setObjectName(Ui::arrayName("Label20", k));
        lb->setText(captions[k]);
        lb->setCursor(Qt::PointingHandCursor);
        // Each slot is 1080 twips wide: slot 2 puts its caption at 2235 and its mark at 2175.
        Ui::place(lb, k * 1080 + 75, 0, 1005, h);
        speedLabels_[k] = lb;
        auto* mark = new QLabel(frame4_);
        mark->setObjectName(Ui::arrayName("Image9", k));
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        mark->setPixmap(pictures_->bitmap(k == 1 ? "t.jpg" : "f.jpg"));
        Ui::place(mark, k * 1080 + 15, (h - 195) / 2, 195, 195);
        mark->setAlignment(Qt::AlignCenter);
        speedMarks_[k] = mark;
        // k is captured by value so each caption reports its own index; only the left button
        // counts.
        connect(lb, &ClickLabel::released, this, [this, k](Qt::MouseButton b) {
            if (b == Qt::LeftButton) Label20_Click(k);
        });
    }
}

void SentencePlayback::showRepeatTexts(const QString& readTimes, const QString& pauseSecs) {
    // The text is written only when it differs, so the session's echo of what the learner just
    // typed leaves the field and its cursor untouched.
    if (combo2_->currentText() != readTimes) combo2_->setEditText(readTimes);
    if (combo3_->currentText() != pauseSecs) combo3_->setEditText(pauseSecs);
}

void SentencePlayback::focusAfterChoice() {
    if (session_->inMode(StudyMode::Sentence))
        emit focusTypingBox();
    else
        emit focusKeySink();
}

// The choice is the field's current text, whether it was picked from the list or typed and
// confirmed with Enter.
void SentencePlayback::Combo2_Click() {
    session_->chooseReadTimes(combo2_->currentText());
    focusAfterChoice();
}

void SentencePlayback::Combo3_Click() {
    session_->choosePauseSecs(combo3_->currentText());
    focusAfterChoice();
}

void SentencePlayback::Command30_Click() {
    combo2_->showPopup();
}
void SentencePlayback::Command31_Click() {
    combo3_->showPopup();
}

void SentencePlayback::Label20_Click(int k) {
    session_->chooseSpeed(k);
}

void SentencePlayback::showSpeed(int k) {
    // An index outside 0..2 is ignored. Otherwise every mark is reset and only the chosen one gets
    // the other picture.
    if (k < 0 || k > 2) return;
    for (auto* mark : speedMarks_)
        mark->setPixmap(pictures_->bitmap("f.jpg"));
    speedMarks_[k]->setPixmap(pictures_->bitmap("t.jpg"));
    // The hidden radio buttons share frame4_ as parent, so checking one unchecks the others.
    options_[k]->setChecked(true);
}
