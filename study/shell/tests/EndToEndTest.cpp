// Starts the real program under a virtual display, types keys into it,
// closes it with its close button and reads the settings it wrote.
#include "TestCourse.h"
#include "XvfbRun.h"

namespace {

TEST(EndToEnd, KeysUnderXvfbThenCloseWritesTheSettings) {
    if (!haveXvfbTools()) GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    TestCourse course;
    course.write("\\SETTING\\set.dat",
                 QString::fromUtf8("0\\1\\1\\2\\0\\1\\0\\1\\0\\新英语900句\\70\\"));
    const QString program = course.dir.filePath("spoken");
    ASSERT_TRUE(installSpoken(program));

    // Pick lesson 3 in the lesson list, step through it with PageDown/PageUp.
    // Lesson list rows are 22 pixels from 133 pixels down: row 3 is lesson 3.
    const XvfbResult run = runSpokenUnderXvfb(program, QStringLiteral(R"(
xdotool mousemove --window "$win" 60 188 click 1
xdotool key Next Next Prior Next
)"),
                                              200, 100000);
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();

    EXPECT_EQ(course.read("\\SETTING\\set.dat"),
              QString::fromUtf8("2\\1\\1\\2\\0\\1\\0\\1\\0\\新英语900句\\70\\"));
    EXPECT_EQ(course.read("\\SETTING\\load.dat"), "1");
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Logout during start-up: the stored lesson (lesson 2) has no audio, so its
// notice is open while start-up waits. The program ends at once, and the
// settings file is left as it was, since start-up had not applied it yet.
TEST(EndToEnd, AStopSignalDuringAStartUpNoticeEndsAtOnceAndKeepsTheSettingsFile) {
    if (!haveXvfbTools()) GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    TestCourse course;
    course.write("\\SETTING\\set.dat",
                 QString::fromUtf8("1\\0\\0\\3\\2\\1\\0\\0\\1\\新英语900句\\80\\"));
    const QByteArray stored = bytesOf(course.path("\\SETTING\\set.dat"));
    const QString program = course.dir.filePath("spoken");
    ASSERT_TRUE(installSpoken(program));

    const XvfbResult run =
        signalDuringNoticeUnderXvfb(program, QString::fromUtf8("提示"), QString(), 260);
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_EQ(bytesOf(course.path("\\SETTING\\set.dat")), stored);
}

// Logout while a notice is open after start-up (the learner picked lesson 2,
// which has no audio): the program ends at once and set.dat holds what the
// learner had, the lesson he picked included.
TEST(EndToEnd, AStopSignalDuringANoticeAfterStartUpWritesWhatTheLearnerHad) {
    if (!haveXvfbTools()) GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    TestCourse course;
    course.write("\\SETTING\\set.dat",
                 QString::fromUtf8("0\\0\\1\\3\\2\\1\\0\\0\\1\\新英语900句\\80\\"));
    const QString program = course.dir.filePath("spoken");
    ASSERT_TRUE(installSpoken(program));

    // Lesson list rows are 22 pixels from 133 pixels down: row 2 is lesson 2.
    const XvfbResult run =
        signalDuringNoticeUnderXvfb(program, QString::fromUtf8("提示"), QStringLiteral(R"(
wait_for_window Lingotra
focus "$win" "the main window"
xdotool mousemove --window "$win" 60 166 click 1
)"),
                                    320);
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_EQ(course.read("\\SETTING\\set.dat"),
              QString::fromUtf8("1\\0\\1\\3\\2\\1\\0\\0\\1\\新英语900句\\80\\"));
}

} // namespace
