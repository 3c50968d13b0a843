/*
 * Builds the book chooser and the lesson list on the form and turns the learner's choices into
 * lesson loads. Choosing a book refills the list from Book::load, selects the first row and starts
 * the single-shot Timer3, whose timeout calls loadlesson. A mouse release on the list, or
 * Return/Enter, reaches loadlesson through List1_MouseUp. loadlesson takes the book from the
 * chooser and the lesson from the list's current row, reopens the audio player, loads the text
 * into the session, and emits lessonLoaded before the session applies its mode. restore looks
 * names up in the chooser, so fillBooks must run first.
 */
#include "LessonChooser.h"

#include "BookCatalogue.h"
#include "Design.h"
#include "Lesson.h"
#include "LessonAudioPlayer.h"
#include "Notifier.h"
#include "StudyPanels.h"
#include "StudySession.h"
#include "Ui.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

namespace {
// The list's rows: tall enough for a Chinese title at the list's font.
constexpr int kRowHeightPx = 22;
} // namespace

LessonChooser::LessonChooser(QWidget* form, const ProgramFolder& folder, StudySession* session,
                             LessonAudioPlayer* player, StudyPanels* panels, QLabel* lessonTitle,
                             Notifier* notifier)
    : QObject(form), form_(form), folder_(folder), session_(session), player_(player),
      panels_(panels), lessonTitle_(lessonTitle), notifier_(notifier) {
    combo1_ = new QComboBox(form);
    combo1_->setObjectName("Combo1");
    Ui::place(combo1_, 120, Design::kContentTop, 2790, 360);
    picture6_ = Ui::frame(form, "Picture6", 120, Design::kContentTop + 450, 2790, 7000);
    list1_ = new QListWidget(picture6_);
    list1_->setObjectName("List1");
    list1_->setUniformItemSizes(true);
    list1_->setMouseTracking(true);
    Ui::place(list1_, 0, 0, 2790, 7000);
    // Mouse events arrive at the viewport and key presses at the list itself, so the filter
    // watches both.
    list1_->viewport()->installEventFilter(this);
    list1_->installEventFilter(this);
    timer3_ = new QTimer(this);
    timer3_->setObjectName("Timer3");
    // Each Combo1_Click restarts the timer, so a quick run of book changes still ends in only one
    // load.
    timer3_->setSingleShot(true);
    timer3_->setInterval(10);
    connect(timer3_, &QTimer::timeout, this, &LessonChooser::Timer3_Timer);
    connect(combo1_, &QComboBox::activated, this, &LessonChooser::Combo1_Click);
}

QString LessonChooser::bookName() const {
    return combo1_->currentText();
}

void LessonChooser::fillBooks() {
    combo1_->clear();
    combo1_->addItems(bookCatalogue(folder_));
}

void LessonChooser::showBook(const QString& name) {
    const int index = combo1_->findText(name);
    if (index >= 0) combo1_->setCurrentIndex(index);
    book_ = Book::load(folder_, name);
    list1_->clear();
    for (const QString& title : book_.lessonTitles) {
        auto* item = new QListWidgetItem(title, list1_);
        // With uniform item sizes every row takes this height. A width of 0 leaves the width to
        // the list.
        item->setSizeHint(QSize(0, kRowHeightPx));
    }
    // An empty list alone would leave the learner guessing why the book is empty.
    if (book_.listProblem.kind != LessonListProblem::None)
        notifier_->information(form_, QString::fromUtf8("提示"), book_.listProblem.message());
}

void LessonChooser::restore(const QString& storedBook, int storedLesson) {
    QString name = storedBook;
    bool fellBack = false;
    // For example, a stored book that has no lessons is passed over for the first study book whose
    // lesson list is non-empty, and its first lesson is then taken.
    if (combo1_->findText(name) < 0 || Book::load(folder_, name).lessonTitles.isEmpty()) {
        for (const QString& candidate : studyBooks()) {
            if (!Book::load(folder_, candidate).lessonTitles.isEmpty()) {
                name = candidate;
                fellBack = true;
                break;
            }
        }
    }
    // This covers a study book that is missing from the chooser, and a search that found nothing.
    if (combo1_->findText(name) < 0 && combo1_->count() > 0) name = combo1_->itemText(0);
    showBook(name);
    int row = fellBack ? 0 : storedLesson;
    // A stored lesson past the end, or a negative one, selects row 0 instead.
    if (row < 0 || row >= list1_->count()) row = 0;
    if (list1_->count() > 0) list1_->setCurrentRow(row);
}

void LessonChooser::Combo1_Click() {
    showBook(combo1_->currentText());
    if (list1_->count() > 0) list1_->setCurrentRow(0);
    timer3_->start();
}

void LessonChooser::Timer3_Timer() {
    timer3_->stop();
    loadlesson();
}

void LessonChooser::List1_MouseUp() {
    // Nothing is loaded, and no tooltip is set, while no row is current.
    if (!list1_->currentItem()) return;
    loadlesson();
    list1_->setToolTip(QString::fromUtf8("当前课程：") + list1_->currentItem()->text());
}

bool LessonChooser::eventFilter(QObject* watched, QEvent* event) {
    // The deferral to the event loop lets currentItem reflect the row just clicked.
    if (watched == list1_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // The release lands after the list has moved its selection.
        QTimer::singleShot(0, this, &LessonChooser::List1_MouseUp);
    } else if (watched == list1_->viewport() && event->type() == QEvent::MouseMove) {
        emit listPointerMoved();
    } else if (watched == list1_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            List1_MouseUp();
            // Returning true consumes the key, so the list's own handling of Enter does not run as
            // well.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void LessonChooser::loadlesson() {
    const QString bookName = combo1_->currentText();
    LessonIndex = list1_->currentRow();
    // List rows start at 0 and lesson files are numbered from 1, so row 2 opens lesson 3.
    const int number = LessonIndex + 1;
    if (LessonIndex < 0) {
        // A book without lessons: nothing of the previous lesson stays.
        player_->VoiceSet();
        lessonTitle_->clear();
        session_->clearLesson();
        emit lessonLoaded(); // no rows of the previous lesson stay
        session_->applyMode();
        return;
    }
    lessonTitle_->setText(list1_->currentItem()->text());

    player_->VoiceSet();
    player_->LessonAudioPath = folder_.lessonAudioPath(bookName, number);
    player_->VoiceOpen();
    // A missing audio file only produces a notice; the lesson text still loads.
    if (player_->LessonAudioPath.isEmpty() || !QFileInfo::exists(player_->LessonAudioPath))
        notifier_->information(form_, QString::fromUtf8("提示"),
                               QString::fromUtf8("本课的音频文件没有安装，本课没有声音，"
                                                 "只能学习文字。"));

    auto loaded = Lesson::load(folder_.lessonTextPath(bookName, number));
    if (auto* problem = std::get_if<LessonProblem>(&loaded)) {
        // A text that fails to load still clears the session and emits lessonLoaded, so no rows of
        // the previous lesson remain on screen.
        session_->clearLesson();
        emit lessonLoaded();
        session_->applyMode();
        notifier_->information(form_, QString::fromUtf8("提示"), problem->message());
        return;
    }
    const Lesson& lesson = std::get<Lesson>(loaded);
    session_->beginLesson(lesson.text, lesson.sentenceCount());

    emit lessonLoaded();
    session_->applyMode();
    // Focus moves to the panel's combo only in modes where showsRows holds.
    if (showsRows(session_->mode())) panels_->Combo4->setFocus();
}
