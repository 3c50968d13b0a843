/*
 * Lists the books a chooser offers: the study books first, then the other names taken from the
 * *.dat files of the lesson-list folder, sorted by naturalLess. Names that are already study
 * books, that isSafeBookName rejects or that hold "^" are left out.
 */
#include "BookCatalogue.h"

#include "Book.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {
// Sorted as a reader sorts names: "Book 9" before "Book 10", letters without
// regard to case, whatever locale the program runs in.
bool naturalLess(const QString& a, const QString& b) {
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            // Compare the whole numbers: leading zeros skipped, then by length.
            while (i < a.size() && a[i] == u'0')
                ++i;
            while (j < b.size() && b[j] == u'0')
                ++j;
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            // With leading zeros gone, a longer digit run is the larger number: "10" against "9"
            // gives lengths 2 and 1, so "Book 9" sorts first.
            if (ei - i != ej - j) return ei - i < ej - j;
            const int order =
                QStringView(a).sliced(i, ei - i).compare(QStringView(b).sliced(j, ej - j));
            if (order != 0) return order < 0;
            i = ei;
            j = ej;
            continue;
        }
        const QChar ca = a[i].toCaseFolded(), cb = b[j].toCaseFolded();
        if (ca != cb) return ca < cb;
        ++i;
        ++j;
    }
    // When one name runs out, the shorter remainder comes first: "Book" before "Book 2".
    if ((a.size() - i) != (b.size() - j)) return (a.size() - i) < (b.size() - j);
    // Names equal so far, such as "a01" and "a1", fall back to an exact comparison so the order
    // stays strict.
    return a < b;
}
} // namespace

QStringList bookCatalogue(const ProgramFolder& folder) {
    QStringList books = studyBooks();
    QStringList others;
    const QDir lists(QFileInfo(folder.path("\\SETTING\\BookList\\x.dat")).absolutePath());
    for (const QFileInfo& entry : lists.entryInfoList({QStringLiteral("*.dat")}, QDir::Files)) {
        const QString name = entry.completeBaseName();
        if (!books.contains(name) && ProgramFolder::isSafeBookName(name) && !name.contains(u'^'))
            others.append(name);
    }
    std::sort(others.begin(), others.end(), naturalLess);
    return books + others;
}
