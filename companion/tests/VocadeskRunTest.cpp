// One run of the real program on a virtual display: started in a program
// folder of its own, closed through its popup menu, and the settings file it
// wrote on the way out is read back.
#include "CompanionFixture.h"
#include "CompanionSettings.h"

#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

namespace {

bool haveTools(QStringList tools) {
    for (const QString& tool : tools)
        if (QStandardPaths::findExecutable(tool).isEmpty()) return false;
    return true;
}

// Runs the script on a display of its own; the folder holds the program.
// Two xvfb-run -a started side by side can settle on the same display
// number, and the one that loses leaves its program no display to connect
// to. That says nothing about the program, so such a run, which has not
// driven anything yet, is started again on another display.
QString runUnderXvfb(const TestCourse& course, const QString& mode, int* exitCode) {
    QString output;
    for (int attempt = 0; attempt < 3; ++attempt) {
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("QT_QPA_PLATFORM"); // the real window system this time
        env.remove("DISPLAY");
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        const QString firstDisplay =
            QString::number(4000 + attempt * 97 + QCoreApplication::applicationPid() % 3000);
        QStringList args = {"-a",
                            "-n",
                            firstDisplay,
                            "-s",
                            "-screen 0 1280x800x24",
                            "sh",
                            QStringLiteral(VOCADESK_RUN_SCRIPT),
                            course.dir.path()};
        if (!mode.isEmpty()) args << mode;
        run.start("xvfb-run", args);
        if (!run.waitForFinished(100000)) {
            run.kill();
            run.waitForFinished(5000);
            *exitCode = -1;
            return output + "timed out";
        }
        *exitCode = run.exitCode();
        QFile log(course.dir.filePath("vocadesk.log"));
        log.open(QIODevice::ReadOnly);
        const QString text = QString::fromLocal8Bit(run.readAll() + log.readAll());
        output += text;
        if (*exitCode != 7 || !text.contains("could not connect to display")) break;
        output += "\n(no virtual display: started again)\n";
    }
    return output;
}

// The program and its sound module, side by side as in the program folder.
bool installProgram(const TestCourse& course) {
    const QString binary = QStringLiteral(SPOKEN_APP_DIR) + "/vocadesk";
    if (!QFile::copy(binary, course.dir.filePath("vocadesk"))) return false;
    if (!QFile::copy(QStringLiteral(SPOKEN_APP_DIR) + "/spoken-media.so",
                     course.dir.filePath("spoken-media.so")))
        return false;
    return QFile(course.dir.filePath("vocadesk"))
        .setPermissions(QFileDevice::ExeOwner | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

TEST(VocadeskRun, ClosedByItsMenuItWritesItsSettings) {
    if (!haveTools({"xvfb-run", "xdotool", "xauth"}))
        GTEST_SKIP() << "xvfb-run, xdotool or xauth is not installed";
    const QString binary = QStringLiteral(SPOKEN_APP_DIR) + "/vocadesk";
    ASSERT_TRUE(QFileInfo(binary).isExecutable()) << binary.toStdString();

    TestCourse course;
    course.addBook(QStringLiteral("英语900句"), {"Greetings", "Weather"}, 3, false);
    ASSERT_TRUE(installProgram(course));
    // Repeat 0 keeps the run silent; fields 6 and 7 must come back untouched.
    const QString settings =
        QStringLiteral("1\\1\\1\\0\\2\\04\\ 7.5\\Weather\\0\\英语900句\\12615808\\16777215\\");
    course.writeSettings(settings);

    int exitCode = -1;
    const QString output = runUnderXvfb(course, QString(), &exitCode);
    ASSERT_EQ(exitCode, 0) << output.toStdString();

    QFile written(course.folder.companionSettingsPath());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_TRUE(bytes.startsWith("{\\rtf"));
    int found = 0;
    const CompanionSettings s = CompanionSettings::parse(course.settingsText(), &found);
    EXPECT_EQ(found, 12);
    EXPECT_EQ(course.settingsText(), settings);
    EXPECT_EQ(s.readTimesBrowse, "04");
    EXPECT_EQ(s.pauseSecsBrowse, " 7.5");
}

// F9 on the real window: the spelling input appears under the sentence,
// inside the window, with what was typed in it; Escape puts it away.
TEST(VocadeskRun, TheSpellingCheckIsTypedInView) {
    if (!haveTools({"xvfb-run", "xdotool", "xauth", "import"}))
        GTEST_SKIP() << "xvfb-run, xdotool, xauth or import is not installed";
    TestCourse course;
    course.addBook(QStringLiteral("英语900句"), {"Greetings", "Weather"}, 3, false);
    ASSERT_TRUE(installProgram(course));
    // English hidden (so F9 asks nothing first), Chinese shown, silent.
    const QString settings =
        QStringLiteral("0\\0\\1\\0\\0\\1\\0\\Weather\\0\\英语900句\\12615808\\0\\");
    course.writeSettings(settings);

    int exitCode = -1;
    const QString output = runUnderXvfb(course, "spell", &exitCode);
    ASSERT_EQ(exitCode, 0) << output.toStdString();

    QFile heights(course.dir.filePath("heights.txt"));
    ASSERT_TRUE(heights.open(QIODevice::ReadOnly)) << output.toStdString();
    const QList<QByteArray> h = heights.readAll().simplified().split(' ');
    ASSERT_EQ(h.size(), 2);
    const int before = h[0].toInt(), after = h[1].toInt();
    EXPECT_GT(after, before + 15) << "the window did not grow to hold the input";

    const QImage shot(course.dir.filePath("spell.png"));
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.height(), after);
    // The new band at the bottom holds a white input with dark text in it:
    // the typed letters are in view.
    int whiteRun = 0, bestRun = 0, dark = 0;
    for (int y = before; y < shot.height(); ++y) {
        whiteRun = 0;
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            const bool white = c.red() > 240 && c.green() > 240 && c.blue() > 240;
            whiteRun = white ? whiteRun + 1 : 0;
            bestRun = std::max(bestRun, whiteRun);
            if (c.lightness() < 80) ++dark;
        }
    }
    EXPECT_GT(bestRun, 100) << "no input box under the sentence";
    EXPECT_GT(dark, 30) << "no typed text in view";
    // Closed through the menu after Escape, the settings come back as read.
    EXPECT_EQ(course.settingsText(), settings);
}

// The companion rarely has the keyboard focus: resting the pointer on a
// sentence line of the unfocused window shows the lesson-and-sentence
// tooltip, a pale box just under the pointer.
TEST(VocadeskRun, TheTooltipShowsWithoutTheKeyboardFocus) {
    if (!haveTools({"xvfb-run", "xdotool", "xauth", "import"}))
        GTEST_SKIP() << "xvfb-run, xdotool, xauth or import is not installed";
    TestCourse course;
    course.addBook(QStringLiteral("英语900句"), {"Greetings", "Weather"}, 3, false);
    ASSERT_TRUE(installProgram(course));
    course.writeSettings(
        QStringLiteral("0\\1\\1\\0\\0\\1\\0\\Weather\\0\\英语900句\\12615808\\0\\"));

    int exitCode = -1;
    const QString output = runUnderXvfb(course, "tooltip", &exitCode);
    ASSERT_EQ(exitCode, 0) << output.toStdString();
    QFile place(course.dir.filePath("place.txt"));
    ASSERT_TRUE(place.open(QIODevice::ReadOnly)) << output.toStdString();
    const QList<QByteArray> p = place.readAll().simplified().split(' ');
    ASSERT_EQ(p.size(), 4);
    const QRect window(p[0].toInt(), p[1].toInt(), p[2].toInt(), p[3].toInt());

    const QImage screen(course.dir.filePath("tooltip.png"));
    ASSERT_FALSE(screen.isNull());
    // Outside the window, in the screen's black: the tooltip's pale pixels.
    int pale = 0;
    const QRect below(window.left(), window.bottom() - 20, 600, 80);
    for (int y = below.top(); y <= below.bottom() && y < screen.height(); ++y)
        for (int x = below.left(); x <= below.right() && x < screen.width(); ++x) {
            if (window.contains(x, y)) continue;
            if (QColor(screen.pixel(x, y)).lightness() > 200) ++pale;
        }
    EXPECT_GT(pale, 500) << "no tooltip next to the pointer";
}
