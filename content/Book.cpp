/*
 * Reads a book's lesson list and results text from the program folder and marks lessons in the
 * results, kept as one caret-delimited string. Book::load reads both files through TextFileStore.
 * A failed read, a list saved as UTF-8 without a byte order mark, or a list not in caret form
 * becomes a LessonListProblem, and lessonTitles is filled only when none of these apply.
 * markPassed and clearResults change resultsText in memory only, and saveResults writes it back.
 */
#include "Book.h"

#include "TextFileStore.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace CaretList {

// For example "^a^^b^\n" is trimmed to "^a^^b^" and gives "a", "" and "b"; a lone "^" is valid and
// gives no entries.
QStringList parse(const QString& text, bool* valid) {
    // White space after the final "^" (a text editor's last line break) is accepted.
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    const QStringView body = QStringView(text).first(end);
    const bool ok = !body.isEmpty() && body.front() == u'^' && body.back() == u'^';
    if (valid) *valid = ok;
    QStringList entries;
    if (!ok) return entries;
    qsizetype prev = 0;
    // prev always sits on a "^", and the body ends with one, so indexOf never returns -1 before
    // prev reaches the last character.
    while (prev < body.size() - 1) {
        const qsizetype next = body.indexOf(u'^', prev + 1);
        entries.append(body.sliced(prev + 1, next - prev - 1).toString());
        prev = next;
    }
    return entries;
}

QString join(const QStringList& entries) {
    QString text = QStringLiteral("^");
    for (const QString& entry : entries) {
        text += entry;
        text += u'^';
    }
    return text;
}

} // namespace CaretList

QStringList studyBooks() {
    return {QStringLiteral("英语900句"), QStringLiteral("新英语900句"),
            QStringLiteral("英语口语900句")};
}

namespace {

// A plain file whose bytes are valid UTF-8 with at least one multi-byte
// character was saved as UTF-8 without a byte order mark. Chinese GBK text is
// practically never valid UTF-8, so the store would read such a file as GBK
// and give garbled titles.
bool savedAsUtf8(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    // RTF files and files that begin with the UTF-8 byte order mark are not reported.
    if (TextFileStore::looksLikeRtf(bytes) || bytes.startsWith("\xEF\xBB\xBF")) return false;
    // Pure ASCII reads the same in GBK and UTF-8, so it is never reported.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }))
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)QString(decoder(bytes));
    return !decoder.hasError();
}

} // namespace

QString LessonListProblem::message() const {
    switch (kind) {
    case None:
        return {};
    case MissingFile:
        return QStringLiteral("无法读取课程列表文件：%1\r\n本册没有课程。").arg(file);
    case NotCaretText:
        return QStringLiteral("课程列表文件 %1 的格式不对：应以“^”开头，每个课名之后跟一个“^”。"
                              "\r\n本册没有课程。")
            .arg(file);
    case Utf8:
        return QStringLiteral("课程列表文件 %1 是以 UTF-8 编码保存的，"
                              "请用 GBK（代码页 936）编码重新保存。\r\n本册没有课程。")
            .arg(file);
    }
    return file;
}

Book Book::load(const ProgramFolder& folder, const QString& name) {
    Book book;
    book.name = name;
    if (!ProgramFolder::isSafeBookName(name)) return book;
    const QString listPath = folder.bookListPath(name);
    const std::optional<QString> list = TextFileStore::Load(listPath);
    // The results are read whatever happens to the lesson list; a missing results file leaves them
    // empty.
    book.resultsText = TextFileStore::Load(folder.resultsPath(name)).value_or(QString());
    if (!list) {
        book.listProblem = {LessonListProblem::MissingFile, listPath};
        return book;
    }
    // Checked only after the list was read; on a hit, bookListText and lessonTitles stay empty.
    if (savedAsUtf8(listPath)) {
        book.listProblem = {LessonListProblem::Utf8, listPath};
        return book;
    }
    book.bookListText = *list;
    bool valid = false;
    book.lessonTitles = CaretList::parse(book.bookListText, &valid);
    if (!valid) book.listProblem = {LessonListProblem::NotCaretText, listPath};
    return book;
}

bool Book::markPassed(const QString& title) {
    // Only whole entries are marked: "☆Lesson 1" must not also mark "☆Lesson 10".
    const QString entry = kNotPassedMark + title;
    bool changed = false;
    qsizetype open = resultsText.indexOf(u'^');
    while (open >= 0) {
        const qsizetype close = resultsText.indexOf(u'^', open + 1);
        if (close < 0) break;
        // With resultsText "^☆L1^☆L10^" and title "L1", only the first entry equals "☆L1" and
        // becomes "★L1".
        if (QStringView(resultsText).sliced(open + 1, close - open - 1) == entry) {
            // Only the mark changes, in place, so the positions of later "^" stay valid.
            resultsText[open + 1] = kPassedMark;
            changed = true;
        }
        // Neighbouring entries share a "^", so the close of one is the open of the next.
        open = close;
    }
    return changed;
}

void Book::clearResults() {
    resultsText.replace(kPassedMark, kNotPassedMark);
}

bool Book::saveResults(const ProgramFolder& folder) const {
    const QString path = folder.resultsPath(name);
    if (path.isEmpty()) return false;
    return TextFileStore::Save(path, resultsText);
}
