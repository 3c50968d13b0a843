/*
 * Runs the book's results panel on top of a ResultsKeeper. The constructor either adopts the
 * controls the window built or builds them onto picture8, wires the three buttons and hides the
 * panel. setBook hands the book to the keeper. Passing a lesson or clearing changes the keeper
 * first, then refills List2, shows the panel clear of the typing box and writes the file. A failed
 * write is reported through the notifier.
 */
#include "BookResultsPanel.h"

#include "Notifier.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

// Delegates with empty Controls, so list2 is null and the panel is built here.
BookResultsPanel::BookResultsPanel(QWidget* picture8, ProgramFolder folder, Notifier* notifier,
                                   QObject* parent)
    : BookResultsPanel(picture8, Controls{}, std::move(folder), notifier, parent) {}

// picture8 must not be null: it is hidden here and used as the parent and layout host.
BookResultsPanel::BookResultsPanel(QWidget* picture8, const Controls& controls,
                                   ProgramFolder folder, Notifier* notifier, QObject* parent)
    : QObject(parent), picture8_(picture8), notifier_(notifier), keeper_(std::move(folder)) {
    // The panel's controls are the window's when it handed them over;
    // otherwise the panel is built here.
    if (controls.list2) {
        list2_ = controls.list2;
        command26_ = controls.command26;
        command27_ = controls.command27;
        command17_3_ = controls.command17_3;
    } else {
        build();
    }
    if (command26_)
        connect(command26_, &QPushButton::clicked, this, &BookResultsPanel::Command26_Click);
    if (command27_)
        connect(command27_, &QPushButton::clicked, this, &BookResultsPanel::Command27_Click);
    if (command17_3_)
        connect(command17_3_, &QPushButton::clicked, this, &BookResultsPanel::Command17_3_Click);
    // The panel stays hidden until ShowBookResults.
    picture8_->hide();
}

// Builds the title row with the close button, the list, the legend and the Clear and Close buttons
// into a vertical layout on picture8, with object names matching the controls' names.
void BookResultsPanel::build() {
    auto* layout = new QVBoxLayout(picture8_);
    auto* top = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("本册听写成绩"), picture8_);
    title->setObjectName(QStringLiteral("Label45"));
    command17_3_ = new QPushButton(QStringLiteral("×"), picture8_);
    command17_3_->setObjectName(QStringLiteral("Command17_3"));
    command17_3_->setFlat(true);
    top->addWidget(title);
    top->addStretch();
    top->addWidget(command17_3_);
    layout->addLayout(top);

    list2_ = new QListWidget(picture8_);
    list2_->setObjectName(QStringLiteral("List2"));
    layout->addWidget(list2_);
    auto* legend =
        new QLabel(QStringLiteral("带☆号的为未过关课程，带★号的为已过关课程。"), picture8_);
    legend->setObjectName(QStringLiteral("Label46"));
    legend->setWordWrap(true);
    layout->addWidget(legend);

    auto* buttons = new QHBoxLayout;
    command26_ = new QPushButton(QStringLiteral("清除"), picture8_);
    command26_->setObjectName(QStringLiteral("Command26"));
    command27_ = new QPushButton(QStringLiteral("关闭"), picture8_);
    command27_->setObjectName(QStringLiteral("Command27"));
    buttons->addStretch();
    buttons->addWidget(command26_);
    buttons->addWidget(command27_);
    layout->addLayout(buttons);
}

void BookResultsPanel::setBook(const QString& bookName, const QString& resultsText) {
    keeper_.setBook(bookName, resultsText);
}

// The list is refreshed and shown before the file is written, so the learner sees the star even
// when saving fails and a message follows.
void BookResultsPanel::MarkLessonPassed(const QString& lessonTitle) {
    keeper_.markPassed(lessonTitle);
    ShowBookResults();
    save();
}

// The list is rebuilt from the keeper's entries each time, and the panel is placed before it is
// shown and raised over its siblings. The signal then hands the keyboard back to the typing box.
void BookResultsPanel::ShowBookResults() {
    list2_->clear();
    list2_->addItems(keeper_.entries());
    placeClearOfTypingBox();
    picture8_->show();
    picture8_->raise();
    emit focusTypingBoxRequested();
}

void BookResultsPanel::placeClearOfTypingBox() {
    QWidget* parent = picture8_->parentWidget();
    // Nothing moves when no typing box was set, the panel has no parent, or the typing box is
    // hidden.
    if (!keepClear_ || !parent || !keepClear_->isVisible()) return;
    // The typing box's place in the panel's parent: both may sit in frames.
    const QRect box(keepClear_->mapTo(parent, QPoint(0, 0)), keepClear_->size());
    QRect panel = picture8_->geometry();
    if (!panel.intersects(box)) return;
    // Above the typing box where there is room, else below it, else as
    // high as the window allows.
    constexpr int kGap = 8;
    // For example, with the box's top at 300, a gap of 8 and a panel 200 high, 300 − 8 − 200 = 92
    // ≥ 0, so the panel's bottom goes to 291 and its top to 92.
    if (box.top() - kGap - panel.height() >= 0)
        panel.moveBottom(box.top() - kGap - 1);
    else if (box.bottom() + kGap + panel.height() <= parent->height())
        panel.moveTop(box.bottom() + kGap + 1);
    else
        panel.moveTop(0);
    // Only the position changes; the panel keeps its size.
    picture8_->move(panel.topLeft());
}

void BookResultsPanel::Command26_Click() {
    keeper_.clearResults();
    ShowBookResults();
    save();
}

void BookResultsPanel::Command27_Click() {
    picture8_->hide();
    emit focusTypingBoxRequested();
}

// The × button behaves exactly like Close.
void BookResultsPanel::Command17_3_Click() {
    Command27_Click();
}

// Only a Failed outcome is reported, any other outcome stays silent, and with no notifier a
// failure goes unreported.
void BookResultsPanel::save() {
    if (keeper_.save() == ResultsKeeper::SaveOutcome::Failed && notifier_)
        notifier_->information(picture8_->window(), QCoreApplication::applicationName(),
                               kResultsSaveFailedMessage);
}
