#include "AudioEngine.h"
#include "CompanionWindow.h"
#include "Mixer.h"
#include "ProgramFolder.h"

#include <QApplication>
#include <clocale>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("vocadesk"));
    app.setQuitOnLastWindowClosed(false);
    std::setlocale(LC_NUMERIC, "C"); // numbers with a '.', whatever the language

    // One output stream, opened once the window is shown. The lesson and the short
    // interface sounds are two voices of it, so a typing click never cuts
    // the sentence off.
    Mixer mixer;
    std::unique_ptr<AudioEngine> lesson = mixer.createVoice();
    std::unique_ptr<AudioEngine> sounds = mixer.createVoice();

    CompanionWindow window(ProgramFolder::ofExecutable(), lesson.get(), sounds.get());
    window.setSoundOutput(&mixer);
    QObject::connect(&window, &CompanionWindow::shutDown, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    window.startUp();
    return app.exec();
}
