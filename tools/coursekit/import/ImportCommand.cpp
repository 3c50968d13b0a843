/*
 * Runs the import command line: it parses the arguments into an ImportRequest, checks that exactly
 * one folder and one text source are given, runs importLesson with a progress printer, and turns
 * the result into output and an exit status. Usage errors exit with 2, a failed import with 1
 * after its warnings and error, and success with 0 after the lesson summary, the time taken and
 * the peak memory.
 */
#include "Commands.h"

#include "LessonImport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <unistd.h>

namespace {
// Text goes out in the locale's encoding, one line per call.
void print(FILE* to, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fputc('\n', to);
}

// The high-water mark of this process's memory (VmHWM), in MB.
long peakMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong() / 1024;
    return 0;
}

const char* kUsage =
    "usage: coursekit import FOLDER --book BOOK --audio FILE [--subtitles FILE | --transcript "
    "FILE | --text FILE] [--translation FILE] [--title TITLE] [--cues]";
} // namespace

int runImport(const QStringList& args) {
    ImportRequest request;
    QStringList positional;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Takes the argument after an option and moves i past it; an option at the end of the list
        // has no value and leads to the usage message.
        const auto value = [&](QString* into) {
            if (i + 1 >= args.size()) return false;
            *into = args[++i];
            return true;
        };
        // An unknown word beginning with "--" clears ok; any other word is positional, and exactly
        // one, the folder, is allowed.
        bool ok = true;
        if (a == "--book")
            ok = value(&request.book);
        else if (a == "--audio")
            ok = value(&request.audio);
        else if (a == "--subtitles")
            ok = value(&request.subtitles);
        else if (a == "--transcript")
            ok = value(&request.transcript);
        else if (a == "--text")
            ok = value(&request.text);
        else if (a == "--translation")
            ok = value(&request.translation);
        else if (a == "--title")
            ok = value(&request.title);
        else if (a == "--cues")
            request.keepCues = true;
        else if (a.startsWith("--"))
            ok = false;
        else
            positional.append(a);
        if (!ok) {
            print(stderr, QString::fromLatin1(kUsage));
            return 2;
        }
    }
    // Counts the text sources given; exactly one is required.
    const int texts = int(!request.subtitles.isEmpty()) + int(!request.transcript.isEmpty()) +
                      int(!request.text.isEmpty());
    if (positional.size() != 1 || request.book.isNull() || request.audio.isEmpty() || texts != 1) {
        print(stderr, QString::fromLatin1(kUsage));
        return 2;
    }
    // A relative folder is resolved against the current directory.
    request.folder = QDir(positional[0]).absolutePath();

    // Progress: one line rewritten in place on a terminal, a line per step otherwise.
    const bool terminal = ::isatty(STDERR_FILENO);
    QString lastStep;
    int lastPercent = -1;
    QElapsedTimer clock;
    clock.start();
    const ImportResult r = importLesson(request, [&](const QString& step, double fraction) {
        // An update is dropped when neither the step nor the whole percent has changed, so small
        // moves of the fraction print nothing.
        const int percent = int(fraction * 100);
        if (step == lastStep && percent == lastPercent) return;
        if (terminal) {
            // \r returns to the start of the line, and the step is padded to 40 columns so a
            // shorter name covers a longer one.
            std::fprintf(stderr, "\r%3d%% %-40s", percent, step.toLocal8Bit().constData());
            std::fflush(stderr);
        } else if (step != lastStep) {
            // Off a terminal only a change of step prints a line; changes of percent alone are
            // silent.
            print(stderr, QStringLiteral("%1% %2").arg(percent).arg(step));
        }
        lastStep = step;
        lastPercent = percent;
    });
    // Clears the progress line (carriage return, then erase to end of line) before warnings are
    // printed.
    if (terminal) std::fputs("\r\033[K", stderr);
    for (const QString& w : r.warnings)
        print(stderr, QStringLiteral("coursekit import: warning: ") + w);
    if (!r.ok) {
        print(stderr, QStringLiteral("coursekit import: ") + r.error);
        print(stderr, QStringLiteral("coursekit import: nothing was written"));
        return 1;
    }
    // The summary is the only text this command writes to stdout; everything else goes to stderr.
    print(stdout, QStringLiteral("lesson %1 of %2: %3 sentences")
                      .arg(r.lessonNumber)
                      .arg(r.book)
                      .arg(r.sentences));
    print(stderr, QStringLiteral("coursekit import: %1 s, peak memory %2 MB")
                      .arg(clock.elapsed() / 1000.0, 0, 'f', 1)
                      .arg(peakMegabytes()));
    return 0;
}
