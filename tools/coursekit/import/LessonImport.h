#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

// One recording with its subtitles, transcript or running text becomes the
// next lesson of a book in a program folder: book/BOOK/n.dat, Sound/BOOK/n.mp3,
// "^title^" added to the lesson list and "☆title" to the results. Nothing of
// the folder changes unless all of it can be written. Runs on any thread (the
// study window runs it on a worker); one import at a time per process.
struct ImportRequest {
    QString folder; // the program folder
    QString book;
    QString audio;
    QString subtitles; // exactly one of these three
    QString transcript;
    QString text;
    QString translation; // optional
    QString title;       // empty: the audio file's name
    bool keepCues = false;
};

struct ImportResult {
    bool ok = false;
    QString error; // plain words; "file:line: what" where a line is at fault
    QString book;
    QString title;
    int lessonNumber = 0;
    int sentences = 0;
    QStringList warnings;
    bool cancelled = false;
};

// `progress` gets a short description of the step and the fraction done (0…1).
using ImportProgress = std::function<void(const QString& step, double fraction)>;

ImportResult importLesson(const ImportRequest& request, const ImportProgress& progress = {},
                          const std::atomic<bool>* cancel = nullptr);

// Why a book name cannot be used, or empty when it can.
QString bookNameFault(const QString& book);
