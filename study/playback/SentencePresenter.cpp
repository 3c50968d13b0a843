/*
 * Builds the sentence view of the study form and redraws it whenever the session presents a
 * sentence. Two bands hold the English line and the Chinese translation, with a note below the
 * translation. Each text has a masked twin in the same place (Label39, Label40), and two
 * DrawnToggles choose, through the session, whether the text or its mask shows. ty() fills every
 * label from the session's sentence, sizes the translation against the English width, applies the
 * mode's visibility rules and emits presented(). The counter, the navigation buttons and peeks
 * follow session signals; the buttons call session slots directly.
 */
#include "SentencePresenter.h"

#include "Design.h"
#include "DrawnToggle.h"
#include "Lesson.h"
#include "Notifier.h"
#include "Pictures.h"
#include "StudyPanels.h"
#include "StudySession.h"
#include "Ui.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Design;

namespace {
QPushButton* sentenceButton(QWidget* parent, const QString& name, const QString& caption,
                            int left) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Each button is 1170 twips wide; the callers space them 1260 apart, which leaves 90 twips
    // between neighbours.
    Ui::place(b, left, 0, 1170, kBottomRowHeight);
    return b;
}

// The label's one-line size for its caption.
QSize naturalSize(const QLabel* label) {
    const QFontMetrics fm(label->font());
    // Margin and frame count on both sides, and the width gets 2 pixels more than the text's
    // advance.
    const int m = 2 * label->margin() + 2 * label->frameWidth();
    return QSize(fm.horizontalAdvance(label->text()) + m + 2, fm.height() + m);
}
} // namespace

SentencePresenter::SentencePresenter(QWidget* form, StudySession* session, StudyPanels* panels,
                                     Pictures* pictures, Notifier* notifier)
    : QObject(form), session_(session), panels_(panels), notifier_(notifier), form_(form) {
    // Text1 stays hidden; it only holds the sentence's RecordText, which ty() sets.
    text1_ = new QLineEdit(form);
    text1_->setObjectName("Text1");
    text1_->hide();
    buildBands(form, pictures);
    buildCounter(form);
    buildButtons(form);
    connect(session_, &StudySession::sentencePresented, this, &SentencePresenter::ty);
    connect(session_, &StudySession::counterChanged, this, &SentencePresenter::showCounter);
    connect(session_, &StudySession::navigationChanged, this, &SentencePresenter::showNavigation);
    connect(session_, &StudySession::peekChanged, this, &SentencePresenter::showPeek);
}

void SentencePresenter::buildBands(QWidget* form, Pictures* pictures) {
    // bands() gives both band tops, their shared height and the unit U that the toggle rows use
    // below.
    const Bands b = bands(kClientHeight, kRuleY);
    Shape1 = Ui::frame(form, "Shape1", kBandLeft, b.top1, kBandWidth, b.height);
    Shape2 = Ui::frame(form, "Shape2", kBandLeft, b.top2, kBandWidth, b.height);
    Shape1->setProperty("role", "band");
    Shape2->setProperty("role", "band");
    // The bands are lowered to the bottom of the form's stack, so every other widget on the form
    // draws over them.
    Shape1->lower();
    Shape2->lower();

    const int textWidth = kBandWidth - 300;
    Label1 =
        Ui::label(form, "Label1", {}, kBandLeft + 150, b.top1 + 110, textWidth, b.height - 100);
    Label39 =
        Ui::label(form, "Label39", {}, kBandLeft + 150, b.top1 + 110, textWidth, b.height - 160);
    Label1->setProperty("role", "english");
    Label39->setProperty("role", "englishMask");
    for (QLabel* l : {Label1, Label39}) {
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setFont(QFont("Times New Roman", 20));
        l->setTextInteractionFlags(Qt::NoTextInteraction);
    }
    // One "_" per letter, drawn apart, so the learner can count the letters
    // of every word: underscores of a font touch and run into one line.
    QFont mask = Label39->font();
    const int underscore = QFontMetrics(mask).horizontalAdvance(QLatin1Char('_'));
    // Example: with a 12-pixel underscore, the spacing is 12 / 3 + 2 = 6 pixels (integer
    // division).
    mask.setLetterSpacing(QFont::AbsoluteSpacing, underscore / 3 + 2);
    Label39->setFont(mask);

    Label2 = Ui::label(form, "Label2", {}, kBandLeft + 150, b.top2 + 170, textWidth, 450);
    Label40 = Ui::label(form, "Label40", {}, kBandLeft + 150, b.top2 + 170, textWidth, 450);
    Label2->setProperty("role", "chinese");
    Label40->setProperty("role", "chineseMask");
    for (QLabel* l : {Label2, Label40}) {
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setFont(QFont(QString::fromUtf8("宋体"), 15));
    }
    Label41 = Ui::label(form, "Label41", {}, kBandLeft + 150, b.top2 + 725, textWidth, 330);
    Label41->setProperty("role", "note");
    Label41->setFont(QFont(QString::fromUtf8("宋体"), 11));
    Label41->setWordWrap(true);
    // The masks start hidden; ty() and the choice handlers decide which widget of each pair shows.
    Label39->hide();
    Label40->hide();

    const int toggleTop1 = int(kRuleY + 0.31 * b.U);
    const int toggleTop2 = int(b.top1 + b.height + 0.31 * b.U);
    Frame7 = Ui::frame(form, "Frame7", kBandLeft, toggleTop1, 2100, 300);
    Frame8 = Ui::frame(form, "Frame8", kBandLeft, toggleTop2, 2100, 300);
    english_ = new DrawnToggle(form, Frame7,
                               {"Check1", QString::fromUtf8("句子英文提示"), "Label21",
                                QString::fromUtf8("   显示英文句子"), "Image10", "1.jpg"},
                               pictures, true);
    chinese_ = new DrawnToggle(form, Frame8,
                               {"Check2", QString::fromUtf8("句子中文提示"), "Label22",
                                QString::fromUtf8("    显示中文句子"), "Image11", "1.jpg"},
                               pictures, true);
    // Each toggle fills its frame. Its check box has the form as parent rather than the frame, so
    // place() leaves the box alone, and it is placed on the form just below.
    english_->place(0, 0, 2100, 300);
    chinese_->place(0, 0, 2100, 300);
    // The state holders lie under their drawn toggles.
    Ui::place(english_->check(), kBandLeft, toggleTop1, 0, 0);
    Ui::place(chinese_->check(), kBandLeft, toggleTop2, 0, 0);
    english_->check()->lower();
    chinese_->check()->lower();
    // showChoice runs before the applyEnglishChoice and applyChineseChoice connections, so the
    // session already holds the new state when those handlers read it.
    english_->showChoice(session_, StudySession::Choice::English);
    chinese_->showChoice(session_, StudySession::Choice::Chinese);
    connect(english_, &DrawnToggle::changed, this, &SentencePresenter::applyEnglishChoice);
    connect(chinese_, &DrawnToggle::changed, this, &SentencePresenter::applyChineseChoice);
}

void SentencePresenter::buildCounter(QWidget* form) {
    Frame1 = Ui::frame(form, "Frame1", kContentLeft + 1700, kContentTop + 60, 4800, 330);
    counterCaption3_ = Ui::autoLabel(Frame1, "Label7_3", QString::fromUtf8("本课共有"), 0, 30);
    Label4 = Ui::autoLabel(Frame1, "Label4", "0", Ui::width(counterCaption3_) + 60, 30);
    counterCaption4_ = Ui::autoLabel(Frame1, "Label7_4", QString::fromUtf8("句，当前是第"), 0, 30);
    Label3 = Ui::autoLabel(Frame1, "Label3", "0", 0, 30);
    counterCaption5_ = Ui::autoLabel(Frame1, "Label7_5", QString::fromUtf8("句"), 0, 30);
    for (QLabel* l : {Label3, Label4})
        l->setProperty("role", "counterNumber");
    for (QLabel* l : {counterCaption3_, counterCaption4_, counterCaption5_, Label3, Label4})
        l->setProperty("strip", true);
    layOutCounter();
}

void SentencePresenter::buildButtons(QWidget* form) {
    Frame5 = Ui::frame(form, "Frame5", kBandLeft, kBottomRowTop, 7560, kBottomRowHeight);
    Command3 = sentenceButton(Frame5, "Command3", QString::fromUtf8("首句(&F)"), 0);
    Command2 = sentenceButton(Frame5, "Command2", QString::fromUtf8("上一句(&P)"), 1260);
    Command1 = sentenceButton(Frame5, "Command1", QString::fromUtf8("下一句(&N)"), 2520);
    Command4 = sentenceButton(Frame5, "Command4", QString::fromUtf8("朗读(&R)"), 3780);
    Command5 = sentenceButton(Frame5, "Command5", QString::fromUtf8("英文(&E)"), 5040);
    Command36 = sentenceButton(Frame5, "Command36", QString::fromUtf8("中文(&C)"), 6300);
    Command1->setProperty("accent", true);
    Command1->setMouseTracking(true);
    // The filter reports moves and presses over the next button through nextButtonPointer(); mouse
    // tracking delivers moves even without a pressed button.
    Command1->installEventFilter(this);
    // Both navigation buttons stay disabled until the session's first navigationChanged.
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    connect(Command1, &QPushButton::clicked, session_, &StudySession::NextSentence);
    connect(Command2, &QPushButton::clicked, session_, &StudySession::PrevSentence);
    connect(Command3, &QPushButton::clicked, session_, &StudySession::FirstSentence);
    connect(Command4, &QPushButton::clicked, session_, &StudySession::PlaySentence);
    connect(Command5, &QPushButton::clicked, this, &SentencePresenter::Command5_Click);
    connect(Command36, &QPushButton::clicked, this, &SentencePresenter::Command36_Click);
}

bool SentencePresenter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Command1 &&
        (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress ||
         event->type() == QEvent::HoverMove))
        emit nextButtonPointer();
    // Every event still reaches the button; the filter only watches.
    return QObject::eventFilter(watched, event);
}

void SentencePresenter::showNavigation(bool previous, bool next) {
    Command1->setEnabled(next);
    Command2->setEnabled(previous);
}

void SentencePresenter::showCounter(int sentenceNo, int sentenceCount) {
    Label3->setText(QString::number(sentenceNo));
    Label4->setText(QString::number(sentenceCount));
    layOutCounter();
}

// Each ASCII letter of either case becomes '_', while spaces, digits and punctuation stay, so word
// lengths and breaks still show. Example: "It's 5." becomes "__'_ 5.".
QString SentencePresenter::englishMask(const QString& english) {
    QString mask = english;
    for (QChar& c : mask) {
        const QChar lower = c.toLower();
        if (lower >= QLatin1Char('a') && lower <= QLatin1Char('z')) c = QLatin1Char('_');
    }
    return mask;
}

QString SentencePresenter::chineseMask(const QString& chinese) {
    // Only the four listed full-width marks survive. Every other character, spaces included,
    // becomes the same mask character, so the mask is exactly as long as the text.
    static const QString kept = QString::fromUtf8("，。？！");
    QString mask;
    mask.reserve(chinese.size());
    for (QChar c : chinese)
        mask += kept.contains(c) ? c : QChar(0x25A0);
    return mask;
}

void SentencePresenter::ty() {
    const Sentence& s = session_->sentence();
    text1_->setText(s.RecordText);

    Label1->setText(s.English);
    Label39->setText(englishMask(s.English));

    // The translation keeps its one-line size unless it is wider than the
    // English line; then it wraps into as many lines as it needs.
    Label2->setText(s.Chinese);
    Label2->setWordWrap(false);
    const QSize natural = naturalSize(Label2);
    const int englishWidth = Ui::width(Label1);
    // Example: a translation 9000 twips wide against an English width of 4000 gets h × (9000 /
    // 4000 + 1) = 3 lines at width 4000. An English width of 0 leaves the one-line size.
    int w = twips(natural.width()), h = twips(natural.height());
    if (w > englishWidth && englishWidth > 0) {
        h = h * (w / englishWidth + 1);
        w = englishWidth;
        Label2->setWordWrap(true);
    }
    Ui::resize(Label2, w, h);
    Label41->setText(SentenceRecord::trimSpaces(s.Note));
    // The note sits 105 twips below the translation's bottom and is as wide as the English line.
    Ui::setTop(Label41, Ui::top(Label2) + Ui::height(Label2) + 105);
    Ui::setWidth(Label41, englishWidth);
    Label40->setText(chineseMask(s.Chinese));
    // The mask copies the translation's final geometry and wrapping so it covers the same area.
    Label40->setGeometry(Label2->geometry());
    Label40->setWordWrap(Label2->wordWrap());

    // Sentence mode follows both choices. Dictation always masks the English and follows only the
    // Chinese choice. Other modes leave visibility as it was.
    if (session_->inMode(StudyMode::Sentence)) {
        applyEnglishChoice();
        applyChineseChoice();
    } else if (session_->inMode(StudyMode::Dictation)) {
        Label1->hide();
        Label39->show();
        applyChineseChoice();
    }
    emit presented();
}

void SentencePresenter::layOutCounter() {
    // The two numbers are sized to their text, then the chain after Label4 is laid out left to
    // right with 60 twips between items; Label4 keeps the place buildCounter gave it.
    for (QLabel* l : {Label3, Label4})
        Ui::fitToText(l);
    Ui::setLeft(counterCaption4_, Ui::left(Label4) + Ui::width(Label4) + 60);
    Ui::setLeft(Label3, Ui::left(counterCaption4_) + Ui::width(counterCaption4_) + 60);
    Ui::setLeft(counterCaption5_, Ui::left(Label3) + Ui::width(Label3) + 60);
}

void SentencePresenter::applyEnglishChoice() {
    const bool on = session_->shows(StudySession::Choice::English);
    Label1->setVisible(on);
    panels_->Picture12->setVisible(on);
    Label39->setVisible(!on);
}

void SentencePresenter::applyChineseChoice() {
    const bool on = session_->shows(StudySession::Choice::Chinese);
    Label2->setVisible(on);
    Label41->setVisible(on);
    Label40->setVisible(!on);
}

void SentencePresenter::showNoteBesideTranslation(bool besideTranslation) {
    // Beside the translation, the note shares its left edge. Otherwise its left becomes minus its
    // own width minus 60, which puts its right edge 60 twips left of the form's edge.
    if (besideTranslation)
        Ui::setLeft(Label41, Ui::left(Label2));
    else
        Ui::setLeft(Label41, -Ui::width(Label41) - 60);
}

void SentencePresenter::Command5_Click() {
    // When peek() returns false, the hint is shown; either way the focus then goes to Text2.
    if (!session_->peek(StudySession::Choice::English))
        notifier_->information(
            form_, QString::fromUtf8("使用提示"),
            QString::fromUtf8("请在“显示英文句子”处于未选中状态时使用此功能（快捷键F8）。"));
    panels_->Text2->setFocus();
}

void SentencePresenter::Command36_Click() {
    if (!session_->peek(StudySession::Choice::Chinese))
        notifier_->information(
            form_, QString::fromUtf8("使用提示"),
            QString::fromUtf8("请在“显示中文句子”处于未选中状态时使用此功能（快捷键F9）。"));
    panels_->Text2->setFocus();
}

// A peek shows or masks one language with the same widgets as applyEnglishChoice or
// applyChineseChoice, but it follows the peek state rather than the session's choice.
void SentencePresenter::showPeek(StudySession::Choice choice, bool peeked) {
    if (choice == StudySession::Choice::English) {
        Label1->setVisible(peeked);
        panels_->Picture12->setVisible(peeked);
        Label39->setVisible(!peeked);
    } else if (choice == StudySession::Choice::Chinese) {
        Label2->setVisible(peeked);
        Label41->setVisible(peeked);
        Label40->setVisible(!peeked);
    }
}
