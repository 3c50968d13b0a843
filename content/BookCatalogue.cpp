#include "BookCatalogue.h"

#include "Book.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

QStringList bookCatalogue(const ProgramFolder& folder) {
    QStringList books = studyBooks();
    QStringList others;
    const QDir lists(QFileInfo(folder.path("\\SETTING\\BookList\\x.dat")).absolutePath());
    for (const QFileInfo& entry : lists.entryInfoList({QStringLiteral("*.dat")}, QDir::Files)) {
        const QString name = entry.completeBaseName();
        if (!books.contains(name) && ProgramFolder::isSafeBookName(name) && !name.contains(u'^'))
            others.append(name);
    }
    // Sorted as a reader sorts names, so "Book 2" comes before "Book 10".
    QCollator collator;
    collator.setNumericMode(true);
    std::sort(others.begin(), others.end(), collator);
    return books + others;
}
