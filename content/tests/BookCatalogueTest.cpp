/*
 * Checks that the catalogue lists the three study books first, then each other book that has a
 * lesson list, in an order where case is ignored and numbers compare by value; study books are not
 * repeated.
 */
#include "Book.h"
#include "BookCatalogue.h"
#include "TextFileStore.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(BookCatalogue, StudyBooksFirstThenEveryOtherListedBookSorted) {
    QTemporaryDir dir;
    const ProgramFolder folder(dir.path());
    // A folder with no files still offers the study books.
    EXPECT_EQ(bookCatalogue(folder), studyBooks());
    for (const char* name : {"Zeta", "alpha 10", "Alpha 9", "新英语900句", "我的书"})
        ASSERT_TRUE(TextFileStore::Save(folder.bookListPath(QString::fromUtf8(name)), "^a^"));
    // A results file or a lesson folder alone does not make a book to choose.
    ASSERT_TRUE(TextFileStore::Save(folder.resultsPath("Orphan"), "^☆a^"));
    QDir().mkpath(dir.path() + "/book/Lonely");
    EXPECT_EQ(bookCatalogue(folder), (QStringList{"英语900句", "新英语900句", "英语口语900句",
                                                  "Alpha 9", "alpha 10", "Zeta", "我的书"}));
}
