#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The dictionary tests read small fixtures of real source lines from testdata/.
inline QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

inline QByteArray testFile(const char* name) {
    QFile f(QStringLiteral(SPOKEN_TEST_DATA_DIR "/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}
