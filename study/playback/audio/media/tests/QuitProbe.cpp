// Starts loading the sound module and quits at once, as a program closed
// right after it opened does. Fails when the module did not load after all.
#include "MediaLibrary.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    {
        QCoreApplication app(argc, argv);
        if (argc > 1) MediaLibrary::setModulePath(QString::fromLocal8Bit(argv[1]));
        MediaLibrary::load();
    }
    // The application has gone, and the loader with it.
    if (MediaLibrary::waitForBackend()) return 0;
    std::fprintf(stderr, "%s\n", qPrintable(MediaLibrary::failure()));
    return 1;
}
