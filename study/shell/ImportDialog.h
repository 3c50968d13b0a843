#pragma once

#include "LessonImport.h"
#include "ProgramFolder.h"

#include <QDialog>
#include <QObject>
#include <atomic>
#include <memory>

class LessonChooser;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QThread;

// Runs one import on a worker thread and reports back on the caller's thread.
class ImportRunner : public QObject {
    Q_OBJECT
public:
    explicit ImportRunner(QObject* parent = nullptr);
    ~ImportRunner() override;

    bool isRunning() const { return thread_ != nullptr; }
    void start(const ImportRequest& request);
    void cancel() { cancel_ = true; }
    // Blocks until a cancelled import has stopped.
    void wait();

signals:
    void progress(const QString& step, int percent);
    void finished(const ImportResult& result);

private:
    QThread* thread_ = nullptr;
    std::atomic<bool> cancel_{false};
};

// "导入课程": a recording with its subtitles, transcript or text becomes the
// next lesson of a book, existing or new.
class ImportDialog : public QDialog {
    Q_OBJECT
public:
    ImportDialog(const ProgramFolder& folder, const QString& currentBook,
                 QWidget* parent = nullptr);

    // Offers the dialog from the lesson list's context menu; an imported
    // lesson is then selected and loaded.
    static void attach(LessonChooser* chooser, const ProgramFolder& folder);

    // What the kind chooser offers, in order.
    enum TextKind { Subtitles, Transcript, RunningText };

    QLineEdit* audioEdit() const { return audio_; }
    QComboBox* kindChooser() const { return kind_; }
    QLineEdit* textEdit() const { return text_; }
    QLineEdit* translationEdit() const { return translation_; }
    QComboBox* bookChooser() const { return book_; }
    QLineEdit* titleEdit() const { return title_; }
    QProgressBar* progressBar() const { return progress_; }
    QPushButton* startButton() const { return start_; }
    QPushButton* cancelButton() const { return cancel_; }
    QLabel* messageLabel() const { return message_; }
    ImportRunner* runner() const { return runner_; }

    ImportRequest request() const;

signals:
    void imported(const QString& book, int lessonNumber);

protected:
    void reject() override;

private:
    void browse(QLineEdit* edit, const QString& filter);
    void startImport();
    void importFinished(const ImportResult& result);
    void setRunning(bool running);

    ProgramFolder folder_;
    QLineEdit* audio_;
    QComboBox* kind_;
    QLineEdit* text_;
    QLineEdit* translation_;
    QComboBox* book_;
    QLineEdit* title_;
    QProgressBar* progress_;
    QLabel* message_;
    QPushButton* start_;
    QPushButton* cancel_;
    QList<QWidget*> inputs_;
    ImportRunner* runner_;
};
