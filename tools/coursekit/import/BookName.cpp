#include "LessonImport.h"

#include "ProgramFolder.h"
#include "TextFileStore.h"

// Apart from the import itself: the study window checks a name before it
// starts one, without the libraries the import needs.
QString bookNameFault(const QString& book) {
    if (book.trimmed().isEmpty()) return QStringLiteral("the book name is empty");
    bool control = false;
    for (const QChar c : book)
        control = control || c.category() == QChar::Other_Control;
    if (book.contains(u'\\') || book.contains(u'/') || book.contains(QStringLiteral("..")) ||
        book.contains(u'^') || control || !ProgramFolder::isSafeBookName(book))
        return QStringLiteral("the book name \"%1\" cannot hold \"\\\", \"/\", \"..\", \"^\" or "
                              "control characters")
            .arg(book);
    if (!Gbk::canEncode(book))
        return QStringLiteral("the book name \"%1\" holds characters GBK cannot store").arg(book);
    return {};
}
