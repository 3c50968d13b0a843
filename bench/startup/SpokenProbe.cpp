// The study program as it starts, given its program folder: writes one line
// to stdout once the stored lesson's first sentence is presented and the
// window has been shown, then quits.
#include "Form1.h"
#include "MediaLibrary.h"
#include "Mixer.h"
#include "StudyEnvironment.h"
#include "Theme.h"

#include <QApplication>
#include <clocale>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    if (argc < 2) return 2;
    Theme::apply(app);
    app.setStyleSheet(Theme::styleSheet());
    // The sound module of the build's program folder, as the program finds
    // it beside itself.
    MediaLibrary::setModulePath(QStringLiteral(SPOKEN_APP_DIR "/spoken-media.so"));
    Mixer mixer;
    Form1 form(studyEnvironment(ProgramFolder(QString::fromLocal8Bit(argv[1])), mixer));
    form.startUp();
    QCoreApplication::processEvents();
    std::printf("presented %d\n", form.findChild<QWidget*>("Label1") ? 1 : 0);
    std::fflush(stdout);
    return 0;
}
