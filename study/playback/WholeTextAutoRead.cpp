/*
 * Connects the session's reading state to the two reading buttons and to the whole-text list.
 * Button presses and list-background clicks go to the session. The session's readingChanged,
 * underlinedRow and rowToShow signals come back here to set the captions, underline the row being
 * read and scroll it into view. Each click handler then returns keyboard focus to Combo4.
 */
#include "WholeTextAutoRead.h"

#include "StudyPanels.h"
#include "StudySession.h"
#include "WholeTextPanel.h"
#include "WholeTextRows.h"
#include "WholeTextScroll.h"

#include <QComboBox>
#include <QPushButton>
#include <cmath>

QString AutoRead::readAllCaption() {
    return QString::fromUtf8(" 全文朗读(&R)");
}
QString AutoRead::stopCaption() {
    return QString::fromUtf8(" 停止朗读(&S)");
}
QString AutoRead::pauseCaption() {
    return QString::fromUtf8(" 暂停朗读(&P)");
}
QString AutoRead::continueCaption() {
    return QString::fromUtf8(" 继续朗读(&A)");
}

// Parented to the panel, so it is destroyed with it; the closing showReading call sets the
// captions before any session signal arrives.
AutoRead::AutoRead(StudySession* session, StudyPanels* panels, WholeTextPanel* panel,
                   WholeTextScroll* scroll)
    : QObject(panel), session_(session), panels_(panels), panel_(panel), scroll_(scroll) {
    connect(panels_->Command6, &QPushButton::clicked, this, &AutoRead::Command6_Click);
    connect(panels_->Command7, &QPushButton::clicked, this, &AutoRead::Command7_Click);
    connect(panel_, &WholeTextPanel::listBackgroundClicked, this, &AutoRead::Picture2_Click);
    connect(session_, &StudySession::readingChanged, this, &AutoRead::showReading);
    connect(session_, &StudySession::underlinedRow, this, &AutoRead::underline);
    connect(session_, &StudySession::rowToShow, this, &AutoRead::keepInView);
    showReading();
}

void AutoRead::showReading() {
    panels_->Command6->setText(session_->isReading() ? stopCaption() : readAllCaption());
    panels_->Command7->setText(session_->offersContinue() ? continueCaption() : pauseCaption());
    // Pause stays disabled while nothing is being read, whatever its caption.
    panels_->Command7->setEnabled(session_->isReading());
}

void AutoRead::underline(int row) {
    panel_->hideUnderlines();
    // A row of 0 or less only clears the underlines.
    if (row > 0) panel_->showUnderline(row);
}

// When the line's bottom runs past the viewport, the list moves up half a viewport, or to its end
// if less than half is left below. Example: vh 6000, lh 20000, p -2000 gives rest 12000 and a new
// top of -5000; p -13000 gives rest 1000 and a new top of vh - lh = -14000.
void AutoRead::keepInView(int row) {
    if (row < 1 || row > panel_->rows()->count()) return;
    const TwipsBox& line = panel_->rows()->row(row).english;
    const int p = scroll_->listTop();
    const int lh = scroll_->listHeight();
    const int vh = scroll_->viewportHeight();
    // Only a line reaching below the viewport's bottom moves the list; one above its top is left
    // as it is.
    if (line.top + p + line.height <= vh) return;
    const int rest = lh - vh + p;
    const int half = int(std::lround(double(vh))) / 2;
    scroll_->setListTop(rest >= half ? p - half : vh - lh);
    scroll_->placeThumb();
}

void AutoRead::Command6_Click() {
    session_->readAllOrStop();
    // After starting or stopping, the list always goes back to its top.
    scroll_->toTop();
    panels_->Combo4->setFocus();
}

void AutoRead::Command7_Click() {
    session_->pauseOrContinue();
    panels_->Combo4->setFocus();
}

void AutoRead::Picture2_Click() {
    session_->stopReading();
    panels_->Combo4->setFocus();
}
