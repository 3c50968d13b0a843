/*
 * Collects a recording, a subtitle or text file, an optional translation, a book and a title,
 * checks them, and hands the resulting ImportRequest to ImportRunner, which runs the sound
 * module's import on its own QThread. The runner sends progress and the final result back through
 * queued calls, so the dialog's slots run on the runner's thread rather than the worker's. The
 * dialog then re-enables its inputs and shows a cancellation, a failure, warnings or success.
 * attach adds a context-menu action to the lesson list that opens the dialog; after a successful
 * import the chooser refills its books, selects the imported book and lesson, and loads them.
 */
#include "ImportDialog.h"

#include "BookCatalogue.h"
#include "LessonChooser.h"
#include "MediaBackend.h"
#include "MediaLibrary.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Stands in for the backend's result when MediaLibrary gives no backend, so the dialog reports the
// load failure through the same finished path as any other error.
ImportResult moduleMissing() {
    ImportResult result;
    result.error = QStringLiteral("the sound module cannot be loaded (%1), so recordings cannot "
                                  "be read")
                       .arg(MediaLibrary::failure());
    return result;
}

} // namespace

ImportRunner::ImportRunner(QObject* parent) : QObject(parent) {}

// The worker lambda captures this, so the runner asks the import to stop and then blocks until the
// thread has returned before its members go away.
ImportRunner::~ImportRunner() {
    cancel();
    wait();
}

void ImportRunner::start(const ImportRequest& request) {
    // Only one import runs at a time: a start while a thread exists is ignored. Clearing cancel_
    // keeps an earlier cancel from stopping the new run.
    if (thread_) return;
    cancel_ = false;
    // Decoding and speech live in the sound module; the worker waits for it
    // (a moment, if the window has only just opened), the dialog does not.
    MediaLibrary::load();
    // The request is captured by value, so the worker keeps its own copy after the dialog's local
    // request is gone.
    thread_ = QThread::create([this, request] {
        MediaBackend* backend = MediaLibrary::waitForBackend();
        const ImportResult result =
            backend ? backend->runImport(
                          request,
                          [this](const QString& step, double fraction) {
                              // The fraction is truncated, not rounded: 0.426 gives 42 and 0.999
                              // gives 99, so 100 appears only when importFinished sets it.
                              const int percent = int(fraction * 100);
                              // The callback runs on the worker thread, so the signal is emitted
                              // from a queued call on the runner's thread, where the dialog's
                              // widgets may be touched.
                              QMetaObject::invokeMethod(
                                  this, [this, step, percent] { emit progress(step, percent); },
                                  Qt::QueuedConnection);
                          },
                          &cancel_)
                    : moduleMissing();
        QMetaObject::invokeMethod(
            this,
            [this, result] {
                // By now the worker has posted its last call, so wait() returns almost at once.
                // Clearing thread_ before emitting finished lets a slot on finished call start
                // again.
                if (thread_) {
                    thread_->wait();
                    thread_->deleteLater();
                    thread_ = nullptr;
                }
                emit finished(result);
            },
            Qt::QueuedConnection);
    });
    thread_->start();
}

// Blocks the calling thread until the worker lambda returns, then frees the QThread at once rather
// than through deleteLater.
void ImportRunner::wait() {
    if (!thread_) return;
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
}

ImportDialog::ImportDialog(const ProgramFolder& folder, const QString& currentBook, QWidget* parent)
    : QDialog(parent), folder_(folder), runner_(new ImportRunner(this)) {
    setObjectName("ImportDialog");
    setWindowTitle(QStringLiteral("导入课程"));
    setModal(true);

    // Each browse button goes into inputs_ together with its edit, so setRunning disables both
    // while an import runs.
    const auto fileRow = [this](QLineEdit* edit, const QString& name, const QString& filter) {
        edit->setObjectName(name);
        auto* row = new QHBoxLayout;
        row->addWidget(edit, 1);
        auto* browse = new QPushButton(QStringLiteral("选择…"), this);
        browse->setObjectName(name + "Browse");
        connect(browse, &QPushButton::clicked, this,
                [this, edit, filter] { this->browse(edit, filter); });
        row->addWidget(browse);
        inputs_ << edit << browse;
        return row;
    };
    audio_ = new QLineEdit(this);
    kind_ = new QComboBox(this);
    kind_->setObjectName("TextKind");
    // The item order has to agree with the Subtitles and Transcript indices that request() and
    // browse() compare with currentIndex().
    kind_->addItems({QStringLiteral("字幕 (SRT, VTT, LRC, ASS)"),
                     QStringLiteral("逐句文本 (每行一句)"), QStringLiteral("整段文本")});
    text_ = new QLineEdit(this);
    translation_ = new QLineEdit(this);
    book_ = new QComboBox(this);
    book_->setObjectName("BookCombo");
    book_->setEditable(true);
    book_->addItems(bookCatalogue(folder_));
    // On an editable combo this shows the chooser's current book even when the catalogue does not
    // list it.
    book_->setCurrentText(currentBook);
    title_ = new QLineEdit(this);
    title_->setObjectName("TitleEdit");
    title_->setPlaceholderText(QStringLiteral("录音文件名"));
    progress_ = new QProgressBar(this);
    progress_->setObjectName("ImportProgress");
    progress_->setRange(0, 100);
    progress_->setValue(0);
    message_ = new QLabel(this);
    message_->setObjectName("ImportMessage");
    message_->setWordWrap(true);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    start_ = new QPushButton(QStringLiteral("导入"), this);
    start_->setObjectName("StartButton");
    start_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("取消"), this);
    cancel_->setObjectName("CancelButton");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("录音"),
                 fileRow(audio_, "AudioEdit",
                         QStringLiteral("录音 (*.mp3 *.wav *.m4a *.aac *.ogg *.opus *.flac *.mp4 "
                                        "*.mkv *.webm *.avi *.mov);;所有文件 (*)")));
    form->addRow(QStringLiteral("文本类型"), kind_);
    form->addRow(
        QStringLiteral("文本"),
        fileRow(text_, "TextEdit",
                QStringLiteral("字幕或文本 (*.srt *.vtt *.lrc *.ass *.ssa *.txt);;所有文件 (*)")));
    form->addRow(
        QStringLiteral("译文 (可选)"),
        fileRow(translation_, "TranslationEdit",
                QStringLiteral("译文 (*.srt *.vtt *.lrc *.ass *.ssa *.txt);;所有文件 (*)")));
    form->addRow(QStringLiteral("书本"), book_);
    form->addRow(QStringLiteral("标题"), title_);
    // cancel_ is left out of inputs_, so it stays usable during an import and reject can stop the
    // run.
    inputs_ << kind_ << book_ << title_ << start_;
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(start_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(progress_);
    layout->addWidget(message_);
    layout->addLayout(buttons);
    resize(560, sizeHint().height());

    connect(start_, &QPushButton::clicked, this, &ImportDialog::startImport);
    connect(cancel_, &QPushButton::clicked, this, &ImportDialog::reject);
    connect(runner_, &ImportRunner::progress, this, [this](const QString& step, int percent) {
        progress_->setValue(percent);
        message_->setText(step);
    });
    connect(runner_, &ImportRunner::finished, this, &ImportDialog::importFinished);
}

void ImportDialog::browse(QLineEdit* edit, const QString& filter) {
    const QString path = QFileDialog::getOpenFileName(this, windowTitle(), edit->text(), filter);
    if (path.isEmpty()) return;
    edit->setText(path);
    // Example: choosing "talk.LRC" gives the suffix "lrc" and selects Subtitles. Choosing
    // "talk.txt" while Subtitles is selected switches to Transcript, but a whole-text choice is
    // kept.
    if (edit == text_) {
        // The kind follows the file: subtitles by their names, text otherwise.
        const QString suffix = QFileInfo(path).suffix().toLower();
        const bool subtitles = QStringList{"srt", "vtt", "lrc", "ass", "ssa"}.contains(suffix);
        if (subtitles)
            kind_->setCurrentIndex(Subtitles);
        else if (kind_->currentIndex() == Subtitles)
            kind_->setCurrentIndex(Transcript);
    }
}

ImportRequest ImportDialog::request() const {
    ImportRequest r;
    r.folder = folder_.root();
    r.book = book_->currentText().trimmed();
    r.audio = audio_->text().trimmed();
    const QString text = text_->text().trimmed();
    switch (kind_->currentIndex()) {
    case Subtitles:
        r.subtitles = text;
        break;
    case Transcript:
        r.transcript = text;
        break;
    // Any index other than Subtitles or Transcript sends the file as whole text.
    default:
        r.text = text;
        break;
    }
    r.translation = translation_->text().trimmed();
    r.title = title_->text().trimmed();
    return r;
}

void ImportDialog::startImport() {
    const ImportRequest r = request();
    QString problem;
    // Only the first problem is shown: audio first, then the text file, then the book name.
    // Nothing is started while a problem remains.
    if (r.audio.isEmpty())
        problem = QStringLiteral("请选择录音文件。");
    else if (r.subtitles.isEmpty() && r.transcript.isEmpty() && r.text.isEmpty())
        problem = QStringLiteral("请选择字幕或文本文件。");
    else if (const QString fault = bookNameFault(r.book); !fault.isEmpty())
        problem = QStringLiteral("书本名不可用：") + fault;
    if (!problem.isEmpty()) {
        message_->setText(problem);
        return;
    }
    message_->clear();
    progress_->setValue(0);
    setRunning(true);
    runner_->start(r);
}

void ImportDialog::setRunning(bool running) {
    for (QWidget* w : inputs_)
        w->setEnabled(!running);
}

void ImportDialog::importFinished(const ImportResult& result) {
    setRunning(false);
    // Cancellation is checked before ok, so a cancelled run shows the cancel message and not the
    // error text.
    if (result.cancelled) {
        progress_->setValue(0);
        message_->setText(QStringLiteral("已取消，没有写入任何文件。"));
        return;
    }
    if (!result.ok) {
        progress_->setValue(0);
        message_->setText(QStringLiteral("导入失败，没有写入任何文件：\n") + result.error);
        return;
    }
    progress_->setValue(100);
    // imported is emitted before accept(), so the chooser loads the lesson before the close
    // deletes the dialog through WA_DeleteOnClose.
    emit imported(result.book, result.lessonNumber);
    if (result.warnings.isEmpty()) {
        accept();
        return;
    }
    // The lesson is there; what the learner should know about it stays on screen.
    message_->setText(QStringLiteral("已导入第 %1 课。请注意：\n").arg(result.lessonNumber) +
                      result.warnings.join(u'\n'));
    start_->setEnabled(false);
    cancel_->setText(QStringLiteral("关闭"));
}

void ImportDialog::reject() {
    // The first press stops a running import; the folder stays as it was.
    if (runner_->isRunning()) {
        runner_->cancel();
        message_->setText(QStringLiteral("正在取消…"));
        return;
    }
    QDialog::reject();
}

void ImportDialog::attach(LessonChooser* chooser, const ProgramFolder& folder) {
    QListWidget* list = chooser->List1();
    auto* action = new QAction(QStringLiteral("导入录音和字幕…"), list);
    action->setObjectName("ImportAction");
    list->addAction(action);
    list->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Each trigger builds a fresh dialog parented to the list's window. The folder is captured by
    // value, so the dialog does not depend on the caller's copy.
    QObject::connect(action, &QAction::triggered, chooser, [chooser, folder, list] {
        auto* dialog = new ImportDialog(folder, chooser->bookName(), list->window());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(dialog, &ImportDialog::imported, chooser,
                         [chooser](const QString& book, int lessonNumber) {
                             // The book is chosen as a learner chooses it (its results
                             // go with it), then the new lesson is selected and loaded.
                             chooser->fillBooks();
                             const int index = chooser->Combo1()->findText(book);
                             // If the imported book is missing from the refilled combo, nothing is
                             // selected or loaded.
                             if (index < 0) return;
                             chooser->Combo1()->setCurrentIndex(index);
                             emit chooser->Combo1()->activated(index);
                             chooser->Timer3()->stop();
                             // Lesson numbers count from 1 and rows from 0, so lesson 3 becomes
                             // row 2.
                             chooser->List1()->setCurrentRow(lessonNumber - 1);
                             chooser->loadlesson();
                         });
        dialog->open();
    });
}
