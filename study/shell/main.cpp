#include "Form1.h"
#include "Mixer.h"
#include "ProgramFolder.h"
#include "StudyEnvironment.h"
#include "Theme.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int signalPipe[2] = {-1, -1};
// Set once the application's own event loop runs; before that, start-up is
// still under way.
bool mainLoopRunning = false;

void onSignal(int) {
    const char c = 1;
    [[maybe_unused]] auto n = ::write(signalPipe[1], &c, 1);
}

// A terminate or hang-up from the session closes the window like any other
// close, so the settings are written (Form1 writes them only once start-up
// has applied them). The program must end at once whatever it is doing: a
// notice open during start-up, or a message in the middle of a handler, runs
// an event loop of its own, and the code waiting for it would carry on —
// start-up to its end, a handler to its next message — and leave a process
// without a window behind. Only the main loop alone can simply be quit.
void closeOnSignals(Form1* window) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, window);
    QObject::connect(notifier, &QSocketNotifier::activated, window, [window] {
        char c;
        [[maybe_unused]] auto n = ::read(signalPipe[0], &c, 1);
        const bool inMainLoopOnly = mainLoopRunning && QThread::currentThread()->loopLevel() == 1;
        window->close();
        if (inMainLoopOnly) {
            QCoreApplication::quit();
            return;
        }
        // Any settings write has already replaced the file whole (saves are atomic).
        std::fflush(nullptr);
        ::_exit(0);
    });
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Lingotra");
    // Numbers are read and written with a '.', whatever the desktop's language.
    std::setlocale(LC_NUMERIC, "C");
    Theme::apply(app);
    app.setStyleSheet(Theme::styleSheet());

    // Every sound is a voice of the one output stream, which opens once the
    // window is shown (the sound module is loaded then, off the GUI thread).
    // The mixer outlives the window and its voices.
    Mixer mixer;
    Form1 form(studyEnvironment(ProgramFolder::ofExecutable(), mixer));
    closeOnSignals(&form);
    form.startUp();
    QTimer::singleShot(0, [] { mainLoopRunning = true; });
    return app.exec();
}
