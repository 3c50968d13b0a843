/*
 * Styles the whole-text rows held by WholeTextRows for the whole-text and recall modes, and
 * handles the toggles, buttons and clicks on the rows. Lines are hidden by painting their text in
 * the background colour, so a colour-hidden line stays under the pointer and still takes clicks.
 * Mouse events on the list picture Picture2 are filtered here: the element under the pointer is
 * looked up in hits_, which is rebuilt on every rows rebuild, and a release is sent to the element
 * that was pressed. The viewport Picture5 is filtered too, so clicks on its own background count
 * as list-background clicks.
 */
#include "WholeTextPanel.h"

#include "DrawnToggle.h"
#include "InterfaceSounds.h"
#include "Lesson.h"
#include "LessonAudioPlayer.h"
#include "Notifier.h"
#include "StudyPanels.h"
#include "StudySession.h"
#include "Ui.h"
#include "WholeTextRows.h"
#include "WholeTextScroll.h"

#include <QComboBox>
#include <QFrame>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace {
const char* const kHideChinese = " 隐藏中文(&C)";
const char* const kShowChinese = " 显示中文(&C)";
// Where the English lines go when the Chinese is hidden.
constexpr int kModeShift = 240;
// The toggle moves English lines left by 150 when hiding the Chinese; styleWholeText uses
// kModeShift (240).
constexpr int kToggleShift = 150;
// When the Chinese is hidden, the template row's English is parked here, so row 1 starts at -260 +
// its height + 150 rather than under the template's Chinese line.
constexpr int kHiddenTemplateTop = -260;
// A pressed play icon moves this far right and down, and the release moves it back by the same
// amount.
constexpr int kIconPress = 15;

// Showing or hiding a widget that already is so still costs events; a long
// lesson has thousands of elements to style.
void setShown(QWidget* w, bool on) {
    // isHidden() equals `on` exactly when the state has to change.
    if (w->isHidden() == on) w->setVisible(on);
}
} // namespace

// Parented to the rows object; mouse tracking on Picture2 lets button-less moves reach the filter
// to set the pointer shape.
WholeTextPanel::WholeTextPanel(StudySession* session, StudyPanels* panels, WholeTextRows* rows,
                               WholeTextScroll* scroll, Notifier* notifier, InterfaceSounds* sounds,
                               ProgramFolder folder)
    : QObject(rows), session_(session), panels_(panels), rows_(rows), scroll_(scroll),
      notifier_(notifier), sounds_(sounds), folder_(std::move(folder)) {
    connect(rows_, &WholeTextRows::rebuilt, this, &WholeTextPanel::indexRows);
    panels_->Picture2->setMouseTracking(true);
    panels_->Picture2->installEventFilter(this);
    panels_->Picture5->installEventFilter(this);
    panels_->wholeTextChinese->showChoice(session_, StudySession::Choice::WholeTextChinese);
    panels_->wholeTextEnglish->showChoice(session_, StudySession::Choice::WholeTextEnglish);
    connect(panels_->wholeTextChinese, &DrawnToggle::changed, this, &WholeTextPanel::Check3_Click);
    connect(panels_->wholeTextEnglish, &DrawnToggle::changed, this, &WholeTextPanel::Check5_Click);
    connect(panels_->Command34, &QPushButton::clicked, this, &WholeTextPanel::Command34_Click);
    connect(panels_->Command16, &QPushButton::clicked, this, &WholeTextPanel::Command16_Click);
    // The translation tip looks like the window's other tips and keeps to the
    // top right of the list, clear of the lines.
    panels_->Picture11->setProperty("role", "tip");
    // Unpolish and polish make the style sheet re-read the new "role" property.
    panels_->Picture11->style()->unpolish(panels_->Picture11);
    panels_->Picture11->style()->polish(panels_->Picture11);
    // Puts the tip's right edge 520 in from Picture5's right edge.
    Ui::setLeft(panels_->Picture11,
                Ui::width(panels_->Picture5) - 280 - Ui::width(panels_->Picture11) - 240);
    Ui::setTop(panels_->Picture11, 120);
}

void WholeTextPanel::sound(const char* name) {
    // With no sound player the press and release sounds are skipped.
    if (sounds_) sounds_->play(folder_.interfaceSoundPath(QString::fromLatin1(name)));
}

void WholeTextPanel::focusKeySink() {
    panels_->Combo4->setFocus();
}

// ---- Styles ---------------------------------------------------------------

void WholeTextPanel::applyStyle(StudyMode mode) {
    // Any other mode leaves the rows as they are.
    if (mode == StudyMode::WholeText)
        styleWholeText();
    else if (showsRows(mode))
        styleRecall(mode);
}

void WholeTextPanel::flowChinese(bool shown, int englishShift) {
    // Each row is placed under the previous one, so the loop must run upward from the template row
    // 0. Example: shown, row 1 goes to the template Chinese bottom + 100; hidden, it goes to -260
    // + template English height + 150.
    if (!shown) rows_->placeEnglish(0, rows_->row(0).english.left, kHiddenTemplateTop);
    const int left = rows_->row(0).english.left;
    for (int i = 1; i <= rows_->count(); ++i) {
        WholeTextRow& r = rows_->row(i);
        const WholeTextRow& prev = rows_->row(i - 1);
        if (shown) {
            rows_->setHiddenByColour(r.Label8, false);
            setShown(r.Label8, true);
            rows_->placeEnglish(i, left, prev.chinese.bottom() + 100);
            setShown(r.Image2, true);
        } else {
            rows_->setHiddenByColour(r.Label8, true);
            setShown(r.Label8, false);
            rows_->placeEnglish(i, left - englishShift, prev.english.bottom() + 150);
            setShown(r.Image2, false);
        }
        // A shown underline follows its line.
        rows_->placeUnderline(i);
    }
}

void WholeTextPanel::styleWholeText() {
    const bool chinese = session_->shows(StudySession::Choice::WholeTextChinese);
    const bool english = session_->shows(StudySession::Choice::WholeTextEnglish);
    // Command34 reads this offer to decide whether its next press hides or shows.
    session_->setWholeTextOffersHide(chinese);
    panels_->Command34->setText(QString::fromUtf8(chinese ? kHideChinese : kShowChinese));
    flowChinese(chinese, kModeShift);
    for (int i = 1; i <= rows_->count(); ++i) {
        WholeTextRow& r = rows_->row(i);
        setShown(r.Label12, false);
        // The number follows the English top that flowChinese has just set.
        rows_->placeNumber(i, r.english.top);
        rows_->setHiddenByColour(r.Label6, !english);
        // In this mode the English line gets the hand pointer and the Chinese line does not.
        rows_->setPointer(i, true, true);
        rows_->setPointer(i, false, false);
        setShown(r.Label17, false);
        setShown(r.Label18, false);
        setShown(r.Line3, false);
    }
    panels_->Picture12->hide();
}

void WholeTextPanel::styleRecall(StudyMode mode) {
    const bool recallChinese = mode == StudyMode::RecallChinese;
    const int left = rows_->row(0).english.left;
    for (int i = 1; i <= rows_->count(); ++i) {
        WholeTextRow& r = rows_->row(i);
        // RecallChinese shows the English and colours the Chinese out, and RecallEnglish does the
        // reverse. Its band Label17 or Label18 is the click area that reveals the hidden line.
        rows_->setHiddenByColour(r.Label6, !recallChinese);
        rows_->setHiddenByColour(r.Label8, recallChinese);
        setShown(r.Label8, true);
        // Recall modes always lay out both lines, undoing any shift left by flowChinese.
        rows_->placeEnglish(i, left, rows_->row(i - 1).chinese.bottom() + 100);
        setShown(r.Image2, true);
        setShown(r.Label12, false);
        rows_->placeNumber(i, r.english.top);
        rows_->placeUnderline(i);
        setShown(r.Line3, false);
        rows_->setPointer(i, true, !recallChinese);
        rows_->setPointer(i, false, recallChinese);
        setShown(r.Label17, recallChinese);
        setShown(r.Label18, !recallChinese);
    }
    panels_->Picture12->hide();
}

// ---- Toggles and buttons --------------------------------------------------

void WholeTextPanel::Check3_Click(bool on) {
    // Only reflows; unlike Command34 it changes neither the session's offer nor the button text.
    flowChinese(on, kToggleShift);
    focusKeySink();
}

void WholeTextPanel::Check5_Click(bool on) {
    // Only the colour changes, so hidden English keeps its place and still takes clicks.
    for (int i = 1; i <= rows_->count(); ++i)
        rows_->setHiddenByColour(rows_->row(i).Label6, !on);
    focusKeySink();
}

void WholeTextPanel::Command34_Click() {
    // The button goes by what it offers, which the toggle 显示中文 does not
    // change.
    if (!session_->wholeTextOffersHide()) {
        session_->setWholeTextOffersHide(true);
        panels_->Command34->setText(QString::fromUtf8(kHideChinese));
        session_->setShows(StudySession::Choice::WholeTextChinese, true);
        // The tip is shown only while the Chinese is hidden, and the next pointer move over the
        // list hides it again.
        panels_->Picture11->hide();
    } else {
        session_->setWholeTextOffersHide(false);
        panels_->Command34->setText(QString::fromUtf8(kShowChinese));
        session_->setShows(StudySession::Choice::WholeTextChinese, false);
        panels_->Picture11->show();
        panels_->Picture11->raise();
    }
}

void WholeTextPanel::Command16_Click() {
    const StudyMode mode = session_->mode();
    // In the recall modes this restores the starting colours and pointers; every mode then stops
    // the session and scrolls to the top.
    if (mode == StudyMode::RecallChinese || mode == StudyMode::RecallEnglish) {
        const bool recallChinese = mode == StudyMode::RecallChinese;
        for (int i = 1; i <= rows_->count(); ++i) {
            WholeTextRow& r = rows_->row(i);
            rows_->setHiddenByColour(r.Label6, !recallChinese);
            rows_->setHiddenByColour(r.Label8, recallChinese);
            rows_->setPointer(i, true, !recallChinese);
            rows_->setPointer(i, false, recallChinese);
            if (!recallChinese) setShown(r.Image2, true);
        }
    }
    focusKeySink();
    session_->stop();
    scroll_->toTop();
}

// ---- Rows -----------------------------------------------------------------

void WholeTextPanel::hideUnderlines() {
    for (int i = 1; i <= rows_->count(); ++i)
        setShown(rows_->row(i).Line3, false);
}

void WholeTextPanel::showUnderline(int i) {
    // Rows outside 1..count are ignored.
    if (i < 1 || i > rows_->count()) return;
    rows_->row(i).Line3->show();
    rows_->row(i).Line3->raise();
}

void WholeTextPanel::Label6_MouseDown(int) {
    if (session_->inMode(StudyMode::RecallEnglish)) sound("MouDown.wav");
}

void WholeTextPanel::Label6_MouseUp(int i) {
    const StudyMode mode = session_->mode();
    // In whole-text mode a release plays the row; in RecallEnglish it toggles the English and
    // underlines that row alone.
    hideUnderlines();
    if (mode == StudyMode::WholeText) {
        session_->playRow(i);
        focusKeySink();
    } else if (mode == StudyMode::RecallChinese) {
        focusKeySink();
    } else if (mode == StudyMode::RecallEnglish) {
        focusKeySink();
        sound("MouUp.wav");
        rows_->toggleByColour(rows_->row(i).Label6);
        showUnderline(i);
    }
}

void WholeTextPanel::Label6_DblClick(int i) {
    // The double-click box shows the Chinese line only while the Chinese is hidden, and pauses the
    // voice first when there is a player.
    if (session_->shows(StudySession::Choice::WholeTextChinese)) return;
    if (session_->player()) session_->player()->VoicePause();
    notifier_->information(panels_->Picture5->window(), QString::fromUtf8("中文"),
                           rows_->row(i).Label8->text());
}

void WholeTextPanel::Label8_MouseDown(int) {
    if (session_->inMode(StudyMode::RecallChinese)) sound("MouDown.wav");
}

void WholeTextPanel::Label8_MouseUp(int i) {
    // In RecallChinese a release toggles the Chinese line's colour.
    if (!session_->inMode(StudyMode::RecallChinese)) return;
    sound("MouUp.wav");
    rows_->toggleByColour(rows_->row(i).Label8);
}

// The Chinese band acts as a larger target for the Chinese line.
void WholeTextPanel::Label17_MouseDown(int i) {
    Label8_MouseDown(i);
}

void WholeTextPanel::Label17_MouseUp(int i) {
    Label8_MouseUp(i);
}

void WholeTextPanel::Label18_MouseDown(int) {
    if (session_->inMode(StudyMode::RecallEnglish)) sound("MouDown.wav");
}

void WholeTextPanel::Label18_MouseUp(int i) {
    if (!session_->inMode(StudyMode::RecallEnglish)) return;
    sound("MouUp.wav");
    hideUnderlines();
    rows_->toggleByColour(rows_->row(i).Label6);
    showUnderline(i);
}

void WholeTextPanel::Image2_MouseDown(int i) {
    WholeTextRow& r = rows_->row(i);
    // r.icon is kept in step with the widget, so the release undoes the press exactly.
    r.icon.left += kIconPress;
    r.icon.top += kIconPress;
    r.Image2->move(px(r.icon.left), px(r.icon.top));
    sound("MouDown.wav");
}

void WholeTextPanel::Image2_MouseUp(int i) {
    WholeTextRow& r = rows_->row(i);
    r.icon.left -= kIconPress;
    r.icon.top -= kIconPress;
    r.Image2->move(px(r.icon.left), px(r.icon.top));
    sound("MouUp.wav");
    // The play count is reset before the row is played.
    session_->cycle()->PlayCount = 0;
    session_->rowPlay(i);
    hideUnderlines();
    showUnderline(i);
}

void WholeTextPanel::Picture2_MouseMove() {
    emit pointerOverList();
    if (Ui::shown(panels_->Picture11)) panels_->Picture11->hide();
}

// ---- Mouse routing ----------------------------------------------------------
// The row elements take no mouse events of their own: the events reach the
// list picture, which finds the element under the pointer. No row carries
// connections, so building a long lesson stays cheap.

void WholeTextPanel::indexRows() {
    // clear() deletes the old layers together with their elements, so the old keys must go before
    // the new rows are indexed.
    hits_.clear();
    for (int i = 1; i <= rows_->count(); ++i) {
        const WholeTextRow& r = rows_->row(i);
        hits_.insert(r.Label6, {Element::English, i});
        hits_.insert(r.Label8, {Element::Chinese, i});
        hits_.insert(r.Label17, {Element::ChineseBand, i});
        hits_.insert(r.Label18, {Element::EnglishBand, i});
        hits_.insert(r.Image2, {Element::PlayIcon, i});
    }
}

WholeTextPanel::Hit WholeTextPanel::hitAt(QPoint pixelPos) const {
    QWidget* child = rows_->elementAt(pixelPos);
    // Unindexed widgets, such as the template row's elements, give Hit{} with element None and row
    // 0.
    return child ? hits_.value(child) : Hit{};
}

void WholeTextPanel::dispatch(const Hit& hit, QEvent::Type type) {
    const int i = hit.row;
    // A double-click counts as a press, so the English line gets Label6_DblClick followed by
    // Label6_MouseDown.
    const bool down = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    switch (hit.element) {
    case Element::English:
        if (type == QEvent::MouseButtonDblClick) Label6_DblClick(i);
        down ? Label6_MouseDown(i) : Label6_MouseUp(i);
        break;
    case Element::Chinese:
        down ? Label8_MouseDown(i) : Label8_MouseUp(i);
        break;
    case Element::ChineseBand:
        down ? Label17_MouseDown(i) : Label17_MouseUp(i);
        break;
    case Element::EnglishBand:
        down ? Label18_MouseDown(i) : Label18_MouseUp(i);
        break;
    case Element::PlayIcon:
        down ? Image2_MouseDown(i) : Image2_MouseUp(i);
        break;
    case Element::None:
        break;
    }
}

bool WholeTextPanel::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                       type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
    if (!mouse) return QObject::eventFilter(watched, event);
    auto* m = static_cast<QMouseEvent*>(event);
    // The layers sit at (0, 0) in Picture2, so this point matches the elements' geometry directly.
    const QPoint pos = m->position().toPoint();

    if (watched == panels_->Picture5) {
        // Only the viewport's own background: a press that came up from the
        // list or a control inside it is not a click on the viewport.
        if (panels_->Picture5->childAt(pos)) return false;
        if (type == QEvent::MouseButtonRelease && m->button() == Qt::LeftButton)
            emit listBackgroundClicked();
        // Every mouse event on the viewport's own background is consumed.
        return true;
    }
    if (watched != panels_->Picture2) return QObject::eventFilter(watched, event);

    if (type == QEvent::MouseMove) {
        // The elements carry no pointer of their own: the list shows the one
        // of the element under the mouse.
        QWidget* under = rows_->elementAt(pos);
        // 99 is the value setPointer stores for a clickable line; bands and play icons always
        // report it.
        const bool hand = under && rows_->pointerOf(under) == 99;
        // The cursor is set only when the shape has to change.
        if (hand != (panels_->Picture2->cursor().shape() == Qt::PointingHandCursor))
            hand ? panels_->Picture2->setCursor(Qt::PointingHandCursor)
                 : panels_->Picture2->unsetCursor();
        Picture2_MouseMove();
        return true;
    }
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        // pressed_ is stored even when empty, so the release knows that no element was pressed.
        pressed_ = hitAt(pos);
        if (pressed_.element != Element::None) dispatch(pressed_, type);
        return true;
    }
    // The release belongs to the element that was pressed, as its mouse-up.
    const Hit hit = pressed_;
    // Clearing pressed_ keeps a second release from replaying the mouse-up.
    pressed_ = {};
    if (hit.element != Element::None)
        dispatch(hit, type);
    else if (m->button() == Qt::LeftButton && hitAt(pos).element == Element::None)
        emit listBackgroundClicked();
    // Picture2's mouse events all end here and are not passed on.
    return true;
}
