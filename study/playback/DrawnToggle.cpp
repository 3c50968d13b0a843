/*
 * Builds an on/off control from three widgets: a check box that holds the state, a clickable
 * caption, and a picture drawn in the caption's leading blanks. Every change of state passes
 * through the check box's toggled signal, which redraws the picture and emits changed(), so a
 * caption click and a setOn call act alike. showChoice binds the toggle to one session choice in
 * both directions.
 */
#include "DrawnToggle.h"

#include "Pictures.h"
#include "Ui.h"

#include <QCheckBox>

DrawnToggle::DrawnToggle(QWidget* holderParent, QWidget* captionParent, const Names& names,
                         Pictures* pictures, bool initiallyOn)
    : QObject(captionParent), pictures_(pictures), onPicture_(names.onPicture) {
    check_ = new QCheckBox(names.checkCaption, holderParent);
    check_->setObjectName(names.check);
    check_->setChecked(initiallyOn);
    check_->setFocusPolicy(Qt::NoFocus);
    label_ = new ClickLabel(captionParent);
    label_->setObjectName(names.label);
    label_->setText(names.caption);
    label_->setCursor(Qt::PointingHandCursor);
    image_ = new QLabel(captionParent);
    image_->setObjectName(names.image);
    // Clicks pass through the picture to the caption underneath.
    image_->setAttribute(Qt::WA_TransparentForMouseEvents);
    image_->setAlignment(Qt::AlignCenter);
    showPicture();
    connect(label_, &ClickLabel::released, this, [this](Qt::MouseButton b) {
        if (b == Qt::LeftButton) Label_Click();
    });
    connect(check_, &QCheckBox::toggled, this, [this](bool on) {
        showPicture();
        emit changed(on);
    });
}

bool DrawnToggle::isOn() const {
    return check_->isChecked();
}

void DrawnToggle::setOn(bool on) {
    check_->setChecked(on);
}

void DrawnToggle::Label_Click() {
    setOn(!isOn());
}

void DrawnToggle::showPicture() {
    image_->setPixmap(pictures_->bitmap(isOn() ? onPicture_ : "0.jpg"));
}

void DrawnToggle::place(int left, int top, int width, int height) {
    // The caption's leading blanks leave room for the picture; a little more
    // keeps the picture clear of the first character.
    Ui::place(label_, left + 60, top, width - 60, height);
    // The 195-twip picture is centred vertically, so a 300-twip row puts it (300 - 195) / 2 = 52
    // twips down.
    Ui::place(image_, left, top + (height - 195) / 2, 195, 195);
    image_->raise();
    // The state holder takes no room: the caption and picture draw it.
    if (check_->parentWidget() == label_->parentWidget()) Ui::place(check_, left, top, 0, 0);
}

void DrawnToggle::showChoice(StudySession* session, StudySession::Choice c) {
    session->setShows(c, isOn());
    connect(this, &DrawnToggle::changed, session,
            [session, c](bool on) { session->setShows(c, on); });
    connect(session, &StudySession::displayChanged, this,
            [this, c](StudySession::Choice changed, bool on) {
                // setChecked emits toggled only when the state really changes, so the session's
                // echo of this toggle's own change stops here.
                if (changed == c) setOn(on);
            });
}
