/*
 * Tests the caret-delimited list format, marking and clearing pass stars in a book's results text,
 * loading lesson lists and results from a program folder, and the problems reported for lists that
 * are missing, not caret text or saved as UTF-8.
 */
#include "Book.h"
#include "TextFileStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}
} // namespace

TEST(CaretList, FillsEntriesFromACaretText) {
    struct Case {
        const char* text;
        QStringList entries;
        bool valid;
    };
    // Whitespace after the last caret is ignored, but text before the first caret or a missing
    // final caret makes the list invalid. A lone caret is a valid empty list, and two carets make
    // one empty entry.
    const Case cases[] = {
        {"^a^b^c^", {"a", "b", "c"}, true},
        {"^a^^c^", {"a", "", "c"}, true},
        {"^ spaced ^", {" spaced "}, true},
        {"^a^b^\r\n", {"a", "b"}, true},
        {"^a^b^ \t\r\n ", {"a", "b"}, true},
        {"^", {}, true},
        {"^^", {""}, true},
        {"", {}, false},
        {"a^b^", {}, false},
        {"^a^b", {}, false},
        {"\r\n^a^", {}, false},
    };
    for (const Case& c : cases) {
        // Starts with the wrong answer, so the check proves parse writes the flag.
        bool valid = !c.valid;
        EXPECT_EQ(CaretList::parse(u(c.text), &valid), c.entries) << c.text;
        EXPECT_EQ(valid, c.valid) << c.text;
    }
    // Joining an empty list gives a lone caret, which parses back to an empty list.
    EXPECT_EQ(CaretList::join({"a", "", "c"}), "^a^^c^");
    EXPECT_EQ(CaretList::join({}), "^");
}

TEST(Book, MarkPassedChangesOnlyTheWholeEntry) {
    Book book;
    // Lesson 10 shares a prefix with Lesson 1 and must stay open. Both copies of Lesson 1 are
    // marked.
    book.resultsText = u("^☆Lesson 1^☆Lesson 10^☆Lesson 1^★Lesson 2^");
    EXPECT_TRUE(book.markPassed("Lesson 1"));
    EXPECT_EQ(book.resultsText, u("^★Lesson 1^☆Lesson 10^★Lesson 1^★Lesson 2^"));
    // Returns false when no open entry matches, including an entry that is already marked.
    EXPECT_FALSE(book.markPassed("Lesson 1"));
    EXPECT_FALSE(book.markPassed("Lesson 3"));
    EXPECT_FALSE(book.markPassed(""));
    EXPECT_EQ(book.resultsText, u("^★Lesson 1^☆Lesson 10^★Lesson 1^★Lesson 2^"));
}

TEST(Book, ClearResultsTurnsEveryFilledStarOpen) {
    Book book;
    // Every filled star is opened wherever it sits in an entry, including doubled stars and one at
    // the end.
    book.resultsText = u("^★a^☆b^★★c^x★^");
    book.clearResults();
    EXPECT_EQ(book.resultsText, u("^☆a^☆b^☆☆c^x☆^"));
}

TEST(Book, MissingFilesGiveAnEmptyBook) {
    QTemporaryDir dir;
    const ProgramFolder folder(dir.path());
    const Book book = Book::load(folder, u("英语900句"));
    EXPECT_EQ(book.name, u("英语900句"));
    EXPECT_TRUE(book.lessonTitles.isEmpty());
    EXPECT_TRUE(book.resultsText.isEmpty());
    EXPECT_TRUE(book.resultEntries().isEmpty());
    // A missing list is reported with its path and a Chinese message.
    EXPECT_EQ(book.listProblem.kind, LessonListProblem::MissingFile);
    EXPECT_EQ(book.listProblem.file, folder.bookListPath(u("英语900句")));
    EXPECT_TRUE(book.listProblem.message().contains(folder.bookListPath(u("英语900句"))));
    EXPECT_TRUE(book.listProblem.message().contains(u("无法读取课程列表文件")));
}

namespace {
// Writes the bytes as they are, bypassing the store's encoding, so tests can plant any file
// content. An ASSERT failing here only leaves this helper.
void writeBytes(const QString& path, const QByteArray& bytes) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
} // namespace

TEST(Book, ALessonListThatIsNotACaretTextIsNamedWithItsFile) {
    QTemporaryDir dir;
    const ProgramFolder folder(dir.path());
    const QString name = u("英语900句");
    // Lines without carets are readable text but not a caret list.
    ASSERT_TRUE(TextFileStore::Save(folder.bookListPath(name), u("问候\r\n购物\r\n")));
    const Book book = Book::load(folder, name);
    EXPECT_TRUE(book.lessonTitles.isEmpty());
    EXPECT_EQ(book.listProblem.kind, LessonListProblem::NotCaretText);
    const QString message = book.listProblem.message();
    EXPECT_TRUE(message.contains(folder.bookListPath(name))) << message.toStdString();
    EXPECT_TRUE(message.contains(u("“^”开头"))) << message.toStdString();
}

TEST(Book, ALessonListSavedAsUtf8IsReportedNotGarbled) {
    QTemporaryDir dir;
    const ProgramFolder folder(dir.path());
    const QString name = u("英语900句");
    // Raw UTF-8 bytes without a mark must give a Utf8 problem instead of titles.
    writeBytes(folder.bookListPath(name), u("^问候^购物^").toUtf8());
    const Book book = Book::load(folder, name);
    EXPECT_TRUE(book.lessonTitles.isEmpty());
    EXPECT_EQ(book.listProblem.kind, LessonListProblem::Utf8);
    const QString message = book.listProblem.message();
    EXPECT_TRUE(message.contains(folder.bookListPath(name))) << message.toStdString();
    EXPECT_TRUE(message.contains(u("UTF-8"))) << message.toStdString();
}

TEST(Book, UsableLessonListsHaveNoProblem) {
    QTemporaryDir dir;
    const ProgramFolder folder(dir.path());
    const QString name = u("英语900句");
    // Plain GBK, plain ASCII and UTF-8 with its byte order mark are all readable.
    const QList<QByteArray> files = {Gbk::encode(u("^问候^购物^")), "^Greetings^Shopping^",
                                     "\xEF\xBB\xBF" + u("^问候^购物^").toUtf8()};
    for (const QByteArray& bytes : files) {
        writeBytes(folder.bookListPath(name), bytes);
        const Book book = Book::load(folder, name);
        // Each byte form must yield the same two titles.
        EXPECT_EQ(book.lessonTitles.size(), 2) << bytes.toHex().constData();
        EXPECT_EQ(book.listProblem.kind, LessonListProblem::None) << bytes.toHex().constData();
    }
}

TEST(Book, LoadsMarksAndSavesThroughTheStore) {
    QTemporaryDir dir;
    const ProgramFolder folder(dir.path());
    const QString name = u("新英语900句");
    ASSERT_TRUE(TextFileStore::Save(folder.bookListPath(name), u("^问候^购物^\r\n")));
    ASSERT_TRUE(TextFileStore::Save(folder.resultsPath(name), u("^☆问候^☆购物^")));

    Book book = Book::load(folder, name);
    EXPECT_EQ(book.lessonTitles, (QStringList{u("问候"), u("购物")}));
    EXPECT_TRUE(book.markPassed(u("购物")));
    ASSERT_TRUE(book.saveResults(folder));

    QFile file(folder.resultsPath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The saved file must hold the entries as escaped hex byte pairs, with the second entry's star
    // now filled.
    EXPECT_TRUE(bytes.contains("^\\'a1\\'ee\\'ce\\'ca\\'ba\\'f2^\\'a1\\'ef")) << bytes.constData();
    // Reloading shows the mark survived the round trip through the file.
    EXPECT_EQ(Book::load(folder, name).resultEntries(), (QStringList{u("☆问候"), u("★购物")}));
}

TEST(Book, AnUnsafeNameReadsAndWritesNothing) {
    QTemporaryDir dir;
    const ProgramFolder folder(dir.filePath("app"));
    // A results file one level above the program folder must stay out of reach.
    ASSERT_TRUE(TextFileStore::Save(dir.filePath("SETTING/Results/x.dat"), u("^★x^")));
    // A name that climbs out of the folder loads no results, and saving with it fails and leaves
    // the outside file unchanged.
    Book book = Book::load(folder, "../x");
    EXPECT_TRUE(book.resultsText.isEmpty());
    book.resultsText = u("^☆x^");
    EXPECT_FALSE(book.saveResults(folder));
    EXPECT_EQ(TextFileStore::Load(dir.filePath("SETTING/Results/x.dat")), u("^★x^"));
}

TEST(Book, StudyBooksInChooserOrder) {
    // The fixed order of the study books in the chooser.
    EXPECT_EQ(studyBooks(), (QStringList{u("英语900句"), u("新英语900句"), u("英语口语900句")}));
}
