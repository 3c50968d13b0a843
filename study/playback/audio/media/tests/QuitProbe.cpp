// Starts loading the sound module and quits at once, as a program closed
// right after it opened does.
#include "MediaLibrary.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc > 1) MediaLibrary::setModulePath(QString::fromLocal8Bit(argv[1]));
    MediaLibrary::load();
    return 0;
}
