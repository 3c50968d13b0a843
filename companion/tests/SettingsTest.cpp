/*
 * Tests how CompanionSettings reads and writes the companion's settings record and how a window
 * started on such a file behaves. The record has twelve backslash-terminated fields: current
 * lesson, show English, show Chinese, study repeat and pause, browse repeat and pause, end lesson,
 * HN, book, background and text colour. Parsing is lenient: missing or unreadable fields take the
 * values of a default-constructed CompanionSettings. On write, names lose their backslashes. The
 * window writes the file back when it closes.
 */
#include "CompanionFixture.h"
#include "CompanionMenu.h"
#include "CompanionSettings.h"
#include "SentenceView.h"
#include "Twips.h"

#include <QAction>
#include <QLabel>

TEST(CompanionSettings, RoundTripsEveryField) {
    const QString text =
        QStringLiteral("3\\1\\0\\5\\2\\7\\30\\第五课\\1\\新英语900句\\12615808\\255\\");
    int found = 0;
    // found counts the fields that were read.
    const CompanionSettings s = CompanionSettings::parse(text, &found);
    EXPECT_EQ(found, 12);
    EXPECT_EQ(s.currentLesson, 3);
    EXPECT_TRUE(s.showEnglish);
    EXPECT_FALSE(s.showChinese);
    EXPECT_EQ(s.readTimesStudy, "5");
    EXPECT_EQ(s.pauseSecsStudy, "2");
    EXPECT_EQ(s.readTimesBrowse, "7");
    EXPECT_EQ(s.pauseSecsBrowse, "30");
    EXPECT_EQ(s.endLesson, QStringLiteral("第五课"));
    EXPECT_EQ(s.hn, 1);
    EXPECT_EQ(s.book, QStringLiteral("新英语900句"));
    // The check requires 12615808 to equal kLavender.
    EXPECT_EQ(s.background, CompanionSettings::kLavender);
    EXPECT_EQ(s.textColour, 255u);
    // toText gives the input back exactly, trailing separator included.
    EXPECT_EQ(s.toText(), text);
    // Whatever the names hold, the record has exactly twelve separators.
    CompanionSettings named = s;
    // Backslashes inside names must not add separators, as the count on the next line requires.
    named.book = "a\\b\\";
    named.endLesson = "\\";
    EXPECT_EQ(named.toText().count('\\'), 12);
}

TEST(CompanionSettings, ReadsLenientlyAndGivesMissingFieldsTheirInitialValues) {
    const CompanionSettings initial;
    struct Case {
        QString text;
        int found;
        int lesson;
        int hn;
        QString book;
        quint32 background;
        quint32 textColour;
    } cases[] = {
        {"", 0, 0, 0, "", CompanionSettings::kLavender, 0xFFFFFF},
        {" 2x\\1\\1\\", 3, 2, 0, "", CompanionSettings::kLavender, 0xFFFFFF},
        {"abc\\1\\1\\1\\0\\1\\0\\End\\3\\英语900句\\ 0\\0\\", 12, 0, 3, QStringLiteral("英语900句"),
         0, 0},
        {"-4\\1\\1\\1\\0\\1\\0\\End\\-2\\b\\99999999999\\0\\trailing", 12, 0, 0, "b", 0xFFFFFF, 0},
    };
    // An empty text yields no fields and all initial colours. " 2x" reads as 2 despite its space
    // and trailing letter, with three fields found. "abc" reads as lesson 0, and " 0" as colour 0.
    // A negative lesson or HN becomes 0. A background of 99999999999 becomes 0xFFFFFF. Text after
    // the twelfth separator is not counted.
    for (const Case& c : cases) {
        int found = -1;
        const CompanionSettings s = CompanionSettings::parse(c.text, &found);
        EXPECT_EQ(found, c.found) << c.text.toStdString();
        EXPECT_EQ(s.currentLesson, c.lesson) << c.text.toStdString();
        EXPECT_EQ(s.hn, c.hn) << c.text.toStdString();
        EXPECT_EQ(s.book, c.book) << c.text.toStdString();
        EXPECT_EQ(s.background, c.background) << c.text.toStdString();
        EXPECT_EQ(s.textColour, c.textColour) << c.text.toStdString();
        // Whatever was read, the written record always has twelve separators.
        EXPECT_EQ(s.toText().count('\\'), 12);
    }
    // A short file keeps the fields it has and takes the rest from the start.
    const CompanionSettings shortFile = CompanionSettings::parse("2\\0\\1\\4\\");
    EXPECT_EQ(shortFile.currentLesson, 2);
    EXPECT_FALSE(shortFile.showEnglish);
    EXPECT_TRUE(shortFile.showChinese);
    EXPECT_EQ(shortFile.readTimesStudy, "4");
    EXPECT_EQ(shortFile.pauseSecsStudy, initial.pauseSecsStudy);
    EXPECT_EQ(shortFile.readTimesBrowse, initial.readTimesBrowse);
    EXPECT_EQ(shortFile.pauseSecsBrowse, initial.pauseSecsBrowse);
    EXPECT_EQ(shortFile.background, CompanionSettings::kLavender);
    // The expectations here and in the cases above require kWhite to equal 0xFFFFFF.
    EXPECT_EQ(shortFile.textColour, CompanionSettings::kWhite);
    EXPECT_TRUE(shortFile.endLesson.isEmpty());
}

TEST(CompanionSettings, UnreadableFieldsOfADamagedFileTakeTheirInitialValues) {
    const CompanionSettings initial;
    // Binary bytes where text and numbers belong, between intact separators.
    const QString bad = QString::fromUtf8("\x01\x02") + QChar(QChar::ReplacementCharacter);
    // The intact fields are lesson 1, show Chinese 0, study pause 2 and text colour 255. Every
    // other slot holds the bad bytes.
    const QString text = "1\\" + bad + "\\0\\" + bad + "\\2\\" + bad + "\\" + bad + "\\" + bad +
                         "\\" + bad + "\\" + bad + "\\" + bad + "\\255\\";
    const CompanionSettings s = CompanionSettings::parse(text);
    EXPECT_EQ(s.currentLesson, 1);
    EXPECT_EQ(s.showEnglish, initial.showEnglish);
    EXPECT_FALSE(s.showChinese);
    EXPECT_EQ(s.readTimesStudy, initial.readTimesStudy);
    EXPECT_EQ(s.pauseSecsStudy, "2");
    EXPECT_EQ(s.readTimesBrowse, initial.readTimesBrowse);
    EXPECT_EQ(s.pauseSecsBrowse, initial.pauseSecsBrowse);
    EXPECT_TRUE(s.endLesson.isEmpty());
    // An unreadable HN reads as 0 and an unreadable book as empty.
    EXPECT_EQ(s.hn, 0);
    EXPECT_TRUE(s.book.isEmpty());
    EXPECT_EQ(s.background, CompanionSettings::kLavender);
    EXPECT_EQ(s.textColour, 255u);
}

namespace {
// What a window started on a damaged settings file shows and plays.
void expectReadableAndPlaying(CompanionHarness& h, const char* what) {
    SCOPED_TRACE(what);
    // Lavender background with white text keeps the lines readable after a damaged start.
    EXPECT_EQ(h.window->backgroundColour(), CompanionSettings::kLavender);
    EXPECT_EQ(h.window->textColour(), CompanionSettings::kWhite);
    EXPECT_NE(h.window->backgroundColour(), h.window->textColour());
    // The default repeat of "1" is why start-up plays once.
    EXPECT_EQ(h.player().RepeatCount, "1");
    EXPECT_EQ(h.engine.count("play"), 1); // not a silent window
    // With no readable end lesson, the book's last title is used.
    EXPECT_EQ(h.window->course().EndLesson, h.window->course().titles.last());
    EXPECT_EQ(h.english(), "L1 sentence 1.");
}
} // namespace

TEST(CompanionStartUp, ADamagedSettingsFileStartsLikeAMissingOne) {
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    QByteArray binary;
    // Any byte that would be a backslash is written as 0, so the whole file is one field with no
    // separator.
    for (int i = 0; i < 512; ++i)
        binary.append(char((i * 37 + 11) % 256 == '\\' ? 0 : (i * 37 + 11) % 256));
    const Case cases[] = {
        {"empty", ""},
        {"short", "0\\1\\"},
        {"binary", binary},
    };
    for (const Case& c : cases) {
        TestCourse course;
        course.addBook(QStringLiteral("新英语900句"), {"One", "Two"});
        // The raw bytes go through QFile directly, not through TextFileStore.
        QDir().mkpath(course.folder.path("\\SETTING"));
        QFile f(course.folder.companionSettingsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        CompanionHarness h(course.folder);
        h.window->startUp();
        expectReadableAndPlaying(h, c.what);
    }
}

TEST(CompanionStartUp, ADamagedFileKeepsItsReadableFields) {
    TestCourse course;
    course.addBook(QStringLiteral("新英语900句"), {"One", "Two", "Three"});
    // Lesson 2, English only, three repeats; the rest is cut off.
    course.writeSettings(QStringLiteral("1\\1\\0\\3\\"));
    CompanionHarness h(course.folder);
    h.window->startUp();
    // Lesson index 1 is the second title.
    EXPECT_EQ(h.window->course().currentTitle(), "Two");
    EXPECT_FALSE(h.window->view().ShowChinese());
    EXPECT_EQ(h.player().RepeatCount, "3");
    EXPECT_EQ(h.window->backgroundColour(), CompanionSettings::kLavender);
    EXPECT_EQ(h.window->textColour(), CompanionSettings::kWhite);
    // The end lesson was cut off, so the last title is used.
    EXPECT_EQ(h.window->course().EndLesson, "Three");
    EXPECT_EQ(h.engine.count("play"), 1);
}

TEST(CompanionSettings, ABackslashInANameCannotShiftLaterFields) {
    CompanionSettings s;
    // Dropping the backslashes on write keeps each name one field, so the colour after them reads
    // back unchanged.
    s.endLesson = "a\\b";
    s.book = "x\\y";
    const CompanionSettings back = CompanionSettings::parse(s.toText());
    EXPECT_EQ(back.endLesson, "ab");
    EXPECT_EQ(back.book, "xy");
    EXPECT_EQ(back.background, s.background);
}

TEST(CompanionSettings, ShutdownWritesRichTextThatReadsBackAsTheTwelveFields) {
    TestCourse course;
    course.addBook(QStringLiteral("英语900句"), {"{问候}", "Two"});
    // The braces in the lesson title must survive the RTF written at shutdown.
    course.writeSettings(QStringLiteral("0\\1\\0\\2\\3\\4\\5\\{问候}\\0\\英语900句\\255\\65280\\"));
    CompanionSettings atExit;
    {
        CompanionHarness h(course.folder);
        h.window->startUp();
        // The colours are changed before the expected state is captured, so the written file must
        // carry them.
        h.window->setColours(123456, 654321);
        atExit = h.window->currentSettings();
        h.window->close(); // the companion's own shutdown writes the file
    }
    QFile f(course.folder.companionSettingsPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file on disk is RTF, yet the text read back through TextFileStore::Load parses to the
    // state at exit.
    EXPECT_TRUE(f.readAll().startsWith("{\\rtf"));
    const CompanionSettings back = CompanionSettings::parse(course.settingsText());
    EXPECT_EQ(back, atExit);
    EXPECT_EQ(back.background, 123456u);
    EXPECT_EQ(back.textColour, 654321u);
    EXPECT_EQ(back.endLesson, QStringLiteral("{问候}"));
    EXPECT_EQ(back.pauseSecsBrowse, "5");
}

TEST(CompanionStartUp, ExitRightAfterStartWritesTheWholeTextWithTheBrowseFieldsAsRead) {
    TestCourse course;
    course.addBook(QStringLiteral("英语900句"), {"Greetings", "Weather", "Travel"});
    // "07" and "2.50" are browse fields. They are kept as the strings that were read, not as
    // numbers.
    const QString text =
        QStringLiteral("1\\1\\0\\3\\2\\07\\2.50\\Travel\\1\\英语900句\\0\\16777215\\");
    course.writeSettings(text);
    {
        CompanionHarness h(course.folder);
        h.window->startUp();
        EXPECT_EQ(h.window->course().currentTitle(), "Weather");
        EXPECT_EQ(h.player().RepeatCount, "3");
        // Study pause "2" gives the 2010 ms timer.
        EXPECT_EQ(h.player().pauseTimer().interval(), 2010);
        // No start-up choice is needed when a settings file exists.
        EXPECT_TRUE(h.window->startUpChoice().isEmpty());
        h.window->close();
    }
    // Closing at once writes the record back unchanged, browse fields included.
    EXPECT_EQ(course.settingsText(), text);
}

TEST(CompanionStartUp, EnglishOnlyChoiceStartsWithTheLineLowerAndChineseUnchecked) {
    TestCourse course;
    course.addBook(QStringLiteral("英语900句"), {"Greetings"});
    // Show Chinese is 0 and the repeat is 0.
    course.writeSettings(
        QStringLiteral("0\\1\\0\\0\\0\\1\\0\\Greetings\\0\\英语900句\\12615808\\0\\"));
    CompanionHarness h(course.folder);
    h.window->startUp();
    // With Chinese hidden the English line sits at 450, and px gives the label's pixel position
    // for it.
    EXPECT_EQ(h.window->view().englishTop(), 450);
    EXPECT_EQ(h.window->view().EnglishLine()->y(), px(450));
    EXPECT_FALSE(h.window->view().ChineseLine()->isVisible());
    EXPECT_TRUE(h.window->view().EnglishLine()->isVisible());
    EXPECT_FALSE(h.window->menu().AR9->isChecked());
    // Repeat "0": the first sentence is shown, not played.
    EXPECT_EQ(h.english(), "L1 sentence 1.");
    EXPECT_EQ(h.engine.count("play"), 0);
}

TEST(CompanionStartUp, TopmostFramelessWindowAtItsCorner) {
    TestCourse course;
    course.addBook(QStringLiteral("英语900句"), {"Greetings"});
    CompanionHarness h(course.folder);
    h.window->startUp();
    EXPECT_TRUE(h.window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(h.window->windowFlags() & Qt::FramelessWindowHint);
    // The window opens at 90 by 60 before px conversion.
    EXPECT_EQ(h.window->pos(), QPoint(px(90), px(60)));
    EXPECT_EQ(h.window->windowTitle(), "Parlodesk");
}

TEST(CompanionStartUp, MissingSettingsOpenTheFirstLessonOfTheFirstBookWithContent) {
    TestCourse course;
    // The first book of the list has no lessons here; the second has.
    course.addBook(QStringLiteral("新英语900句"), {"One", "Two"});
    course.addBook(QStringLiteral("英语口语900句"), {"Other"});
    {
        CompanionHarness h(course.folder);
        h.window->startUp();
        // With no settings, the first book that has lessons is opened at its first lesson, with
        // its last lesson as the end.
        EXPECT_EQ(h.window->course().book, QStringLiteral("新英语900句"));
        EXPECT_EQ(h.window->course().currentLesson, 0);
        EXPECT_EQ(h.window->course().EndLesson, "Two");
        EXPECT_EQ(h.english(), "L1 sentence 1.");
        EXPECT_TRUE(h.window->view().EnglishLine()->isVisible());
        EXPECT_TRUE(h.window->view().ChineseLine()->isVisible());
        EXPECT_EQ(h.window->backgroundColour(), CompanionSettings::kLavender);
        // A start-up choice is set only when there was no settings file.
        EXPECT_FALSE(h.window->startUpChoice().isEmpty());
        // It plays by itself.
        EXPECT_EQ(h.engine.count("play"), 1);
        h.window->close();
    }
    // The close writes a full twelve-field record for the chosen book.
    int found = 0;
    const CompanionSettings s = CompanionSettings::parse(course.settingsText(), &found);
    EXPECT_EQ(found, 12);
    EXPECT_EQ(s.book, QStringLiteral("新英语900句"));
    EXPECT_EQ(s.endLesson, "Two");
}

TEST(CompanionStartUp, NoContentAtAllSaysSoInsteadOfAnEmptyWindow) {
    TestCourse course;
    CompanionHarness h(course.folder);
    h.window->startUp();
    // With no books at all, the problem text takes the English line and nothing plays.
    EXPECT_FALSE(h.player().problem().isEmpty());
    EXPECT_EQ(h.window->view().EnglishLine()->text(), h.player().problem());
    EXPECT_FALSE(h.window->menu().AR3->isEnabled());
    EXPECT_EQ(h.engine.count("play"), 0);
}
