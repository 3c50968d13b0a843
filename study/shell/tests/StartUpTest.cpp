/*
 * Drives the study window through start-up, lesson choice, hovering and closing, and checks what
 * it restores, shows, plays, opens and writes. Each test builds a fresh TestCourse folder,
 * optionally writes settings or data files into it, and then constructs a Window whose form is
 * already started and visible. The assertions read widgets through the form's accessors or by
 * object name, and inspect what the Window's engine, notifier and launcher recorded. Timers are
 * fired by calling their handlers directly, so a test can see the state both before and after the
 * delayed step. The last test builds a Form1 by hand from an Environment so that it controls the
 * sound output and can make it fail.
 */
#include "DrawnToggle.h"
#include "FirstLaunchTip.h"
#include "LessonAudioPlayer.h"
#include "LessonChooser.h"
#include "Mixer.h"
#include "SentencePlayback.h"
#include "SentencePresenter.h"
#include "StudyModes.h"
#include "StudyPanels.h"
#include "TestCourse.h"
#include "Ui.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// The exact settings text that closing in TheSettingsExampleIsWrittenAtClose must produce, and
// that ReadingAndWritingWithoutChangesKeepsTheFields feeds back in. It is compared as a whole, so
// any change to the written layout must change this string too.
const char* const kExample = "2\\1\\1\\2\\1\\1\\0\\0\\0\\新英语900句\\80\\";

// A stored settings file is restored in full. The third of the three lessons (row 2) is selected,
// sentence 1 of its 12 is shown, the lesson's sound file is opened, and no notice appears.
TEST(StartUp, RestoresTheStoredBookLessonAndChoices) {
    TestCourse course;
    course.write("\\SETTING\\set.dat",
                 QString::fromUtf8("2\\0\\1\\3\\2\\1\\0\\1\\1\\新英语900句\\90\\"));
    Window w(course);
    auto* p = w.form->presenter();
    EXPECT_TRUE(w.form->isVisible());
    EXPECT_EQ(w.form->windowTitle(), "Lingotra");
    EXPECT_EQ(w.form->chooser()->Combo1()->currentText(), course.book);
    EXPECT_EQ(w.form->chooser()->List1()->count(), 3);
    EXPECT_EQ(w.form->chooser()->List1()->currentRow(), 2);
    EXPECT_EQ(w.named<QLabel>("Label7_20")->text(), QString::fromUtf8("第3课 天气"));
    EXPECT_EQ(w.form->session()->sentenceNo(), 1);
    EXPECT_EQ(w.form->session()->sentenceCount(), 12);
    EXPECT_EQ(p->Label1->text(), "L3 sentence 1.");
    EXPECT_EQ(int(w.form->session()->mode()), 1);
    EXPECT_FALSE(p->englishToggle()->isOn());
    // With the English toggle restored off, Label1 is not shown and Label39 is.
    EXPECT_FALSE(Ui::shown(p->Label1));
    EXPECT_TRUE(Ui::shown(p->Label39));
    EXPECT_TRUE(w.form->panels()->compareChinese->isOn());
    EXPECT_EQ(w.form->playback()->Combo2()->currentText(), "3");
    EXPECT_EQ(w.form->playback()->Combo3()->currentText(), "2");
    EXPECT_EQ(w.form->panels()->Combo5->currentText(), "90");
    // Row 2 is the third lesson, so the file is 3.mp3 under Sound and then the book's folder
    // inside the course folder.
    EXPECT_EQ(w.form->player()->LessonAudioPath,
              course.path("\\Sound\\" + course.book + "\\3.mp3"));
    // The engine records each call as a string, here "open:" followed by the path.
    EXPECT_TRUE(w.engine->calls.contains("open:" + w.form->player()->LessonAudioPath));
    // On failure the notices are joined into the message, so the unexpected text is visible.
    EXPECT_TRUE(w.notifier.shown.isEmpty()) << w.notifier.shown.join("\n").toStdString();
    // Label34 carries the same 12 that sentenceCount reports.
    EXPECT_EQ(w.form->panels()->Label34->text(), "12");
    EXPECT_EQ(w.form->panels()->Label33->text(), "0");
}

// A first start, a settings file that does not parse, a book without
// content and a lesson index that selects nothing all open the first lesson
// of the first book that has lessons, with sound.
TEST(StartUp, FallsBackToTheFirstBookWithLessons) {
    // Setting settings to nullptr means no set.dat is written at all. readCountOne marks the cases
    // where Combo2 and Combo3 must read "1" and "0"; the other cases do not check them.
    struct Case {
        const char* name;
        const char* settings; // nullptr: no file
        bool readCountOne;
    };
    // The cases cover an index of -1, an index of 7 against a list of three lessons, a book named
    // without content, and ".." as the book name, which must not be taken as a folder.
    const Case cases[] = {
        {"no settings", nullptr, true},
        {"unparsable", "garbage without fields", true},
        {"initial book", "0\\1\\1\\1\\0\\1\\0\\1\\0\\商务英语900句\\60\\", true},
        {"empty book", "1\\1\\1\\2\\0\\1\\0\\1\\0\\英语900句\\60\\", false},
        {"no lesson", "-1\\1\\1\\2\\0\\1\\0\\1\\0\\新英语900句\\60\\", false},
        {"beyond list", "7\\1\\1\\2\\0\\1\\0\\1\\0\\新英语900句\\60\\", false},
        {"unsafe book", "0\\1\\1\\2\\0\\1\\0\\1\\0\\..\\60\\", false},
    };
    // Each case gets its own course folder and window, so nothing carries over from the previous
    // case.
    for (const Case& c : cases) {
        TestCourse course;
        if (c.settings) course.write("\\SETTING\\set.dat", QString::fromUtf8(c.settings));
        Window w(course);
        EXPECT_EQ(w.form->chooser()->Combo1()->currentText(), course.book) << c.name;
        EXPECT_EQ(w.form->chooser()->List1()->currentRow(), 0) << c.name;
        EXPECT_EQ(w.form->presenter()->Label1->text(), "L1 sentence 1.") << c.name;
        // Exactly one "play" call is expected: start-up plays the first sentence once and no more.
        EXPECT_EQ(w.engine->count("play"), 1) << c.name; // the first sentence is heard
        if (c.readCountOne) {
            EXPECT_EQ(w.form->playback()->Combo2()->currentText(), "1") << c.name;
            EXPECT_EQ(w.form->playback()->Combo3()->currentText(), "0") << c.name;
        }
        EXPECT_TRUE(w.notifier.shown.isEmpty()) << c.name;
    }
}

// Lib.dll and wg.dll are data files read as text. The phrase list is already in WordGroupText
// after construction, and DictionaryText returns the file's exact content.
TEST(StartUp, DictionaryAndPhraseListAreKept) {
    TestCourse course;
    const QString dictionary = QString::fromUtf8("$look[luk]v. 看\r\n$run[rVn]v. 跑\r\n$");
    course.write("\\Lib.dll", dictionary);
    course.write("\\wg.dll", "$look at$get up$");
    Window w(course);
    EXPECT_EQ(w.form->WordGroupText, "$look at$get up$");
    bool ready = false;
    // The slot is connected only after construction, so the test relies on dictionaryReady being
    // emitted later from the event loop. QTRY_VERIFY_WITH_TIMEOUT runs that loop for up to 5000
    // ms.
    QObject::connect(w.form.get(), &Form1::dictionaryReady, [&] { ready = true; });
    EXPECT_EQ(w.form->DictionaryText(), dictionary);
    QTRY_VERIFY_WITH_TIMEOUT(ready, 5000);
}

// A logical DPI of 120 makes the DPI message the first notice. Its title part is empty, since the
// notice starts with the "|" separator, and the window is still shown after it. At 96 no notice
// appears.
TEST(StartUp, DpiOtherThan96IsExplainedFirst) {
    TestCourse course;
    Window normal(course);
    EXPECT_TRUE(normal.notifier.shown.isEmpty());
    Window scaled(course, 120);
    ASSERT_FALSE(scaled.notifier.shown.isEmpty());
    EXPECT_EQ(scaled.notifier.shown[0], "|" + Form1::dpiMessage());
    EXPECT_TRUE(Form1::dpiMessage().contains("\r\n[Windows 7]\r\n"));
    EXPECT_TRUE(scaled.form->isVisible());
}

// load.dat counts launches in the course folder. The first window is destroyed at the end of the
// inner block, before the second launch raises the count to 2.
TEST(StartUp, LaunchCounterAndFirstLaunchTip) {
    TestCourse course;
    {
        Window first(course);
        EXPECT_EQ(course.read("\\SETTING\\load.dat"), "1");
        QWidget* tip = first.form->panels()->Picture14;
        // Before any press, the tip sits at a negative left, which is off screen.
        EXPECT_LT(Ui::left(tip), 0);
        QTest::mouseMove(first.form->presenter()->Command1);
        QTest::mousePress(first.form->presenter()->Command1, Qt::LeftButton);
        QTest::mouseRelease(first.form->presenter()->Command1, Qt::LeftButton);
        // On the first launch only, releasing the mouse over Command1 brings the tip on screen and
        // starts Timer4 for 10000 ms.
        EXPECT_GE(Ui::left(tip), 0);
        EXPECT_TRUE(first.form->tip()->Timer4()->isActive());
        EXPECT_EQ(first.form->tip()->Timer4()->interval(), 10000);
        // The handler is called directly instead of waiting ten seconds. It puts the tip back off
        // screen and stops the timer.
        first.form->tip()->Timer4_Timer();
        EXPECT_EQ(Ui::left(tip), -3890);
        EXPECT_FALSE(first.form->tip()->Timer4()->isActive());
    }
    Window second(course);
    EXPECT_EQ(course.read("\\SETTING\\load.dat"), "2");
    // On the second launch, a press on Command1 leaves the tip off screen and Timer4 idle.
    QTest::mousePress(second.form->presenter()->Command1, Qt::LeftButton);
    EXPECT_LT(Ui::left(second.form->panels()->Picture14), 0);
    EXPECT_FALSE(second.form->tip()->Timer4()->isActive());
}

// The initial settings differ from kExample in most fields. Only the clicks and picks below can
// turn them into the expected text.
TEST(StartUp, TheSettingsExampleIsWrittenAtClose) {
    TestCourse course;
    course.write("\\SETTING\\set.dat",
                 QString::fromUtf8("0\\0\\0\\5\\5\\5\\5\\1\\1\\新英语900句\\60\\"));
    Window w(course);
    auto* form = w.form.get();
    // Lesson 3, both sentences shown.
    auto* list = form->chooser()->List1();
    // The click lands on the centre of the third item inside the list's viewport, where item
    // clicks are delivered.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(2)).center());
    // Pending events are processed so that the click's effects have run before the label is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(form->presenter()->Label1->text(), "L3 sentence 1.");
    EXPECT_EQ(list->toolTip(), QString::fromUtf8("当前课程：第3课 天气"));
    QTest::mouseClick(w.named("Label21"), Qt::LeftButton);
    QTest::mouseClick(w.named("Label22"), Qt::LeftButton);
    // Sentence study: read 2 times with 1 second pauses.
    auto pick = [](QComboBox* combo, const QString& text) {
        combo->setFocus();
        combo->setCurrentIndex(combo->findText(text) - 1);
        QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_EQ(combo->currentText(), text);
    };
    pick(form->playback()->Combo2(), "2");
    pick(form->playback()->Combo3(), "1");
    // Whole text: once, no pause; no Chinese there nor in dictation.
    QTest::mouseClick(form->modes()->tab(2), Qt::LeftButton);
    // Combo2 and Combo3 are picked again after the tab change, so the written file holds values
    // for both study modes.
    pick(form->playback()->Combo2(), "1");
    pick(form->playback()->Combo3(), "0");
    QTest::mouseClick(w.named("Label23"), Qt::LeftButton);
    QTest::mouseClick(w.named("Label24"), Qt::LeftButton);
    // Combo5 is editable, so its text is set directly rather than picked from the list.
    form->panels()->Combo5->setEditText("80");
    // Command17_0 closes the window, and closing writes set.dat.
    QTest::mouseClick(w.named<QPushButton>("Command17_0"), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    // course.read yields the plain fields, while the raw bytes checked below are RTF. The store
    // therefore wraps and unwraps the text.
    EXPECT_EQ(course.read("\\SETTING\\set.dat"), QString::fromUtf8(kExample));
    // Written through the store: an RTF document.
    QFile f(course.path("\\SETTING\\set.dat"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("{\\rtf1"));
}

// When nothing changes, the write reproduces what was read field for field, including fields this
// test never looks at.
TEST(StartUp, ReadingAndWritingWithoutChangesKeepsTheFields) {
    TestCourse course;
    course.write("\\SETTING\\set.dat", QString::fromUtf8(kExample));
    {
        Window w(course);
        w.form->close();
    }
    EXPECT_EQ(course.read("\\SETTING\\set.dat"), QString::fromUtf8(kExample));
}

// Without a stored file, the first close writes the default settings. After set.dat is
// overwritten, writeSettings leaves "changed" in place, so a form writes its settings once.
TEST(StartUp, AnyCloseWritesTheSettingsOnce) {
    TestCourse course;
    Window w(course);
    w.form->close();
    const QString written = course.read("\\SETTING\\set.dat");
    EXPECT_EQ(written, QString::fromUtf8("0\\1\\1\\1\\0\\1\\0\\1\\0\\新英语900句\\60\\"));
    course.write("\\SETTING\\set.dat", "changed");
    w.form->writeSettings(); // what quitting the application runs
    EXPECT_EQ(course.read("\\SETTING\\set.dat"), "changed");
}

// Lesson 3 is stored. Re-choosing the book selects row 0 at once, but the shown sentence stays
// lesson 3's until Timer3, armed for 10 ms, is fired.
TEST(LessonChoice, ChoosingABookLoadsItsFirstLessonTenMillisecondsLater) {
    TestCourse course;
    course.write("\\SETTING\\set.dat",
                 QString::fromUtf8("2\\1\\1\\1\\0\\1\\0\\1\\0\\新英语900句\\60\\"));
    Window w(course);
    LessonChooser* chooser = w.form->chooser();
    QComboBox* books = chooser->Combo1();
    books->setFocus();
    books->setCurrentIndex(0);
    QTest::keyClick(books, Qt::Key_Down); // 新英语900句 again: lesson 1 after 10 ms
    EXPECT_EQ(chooser->List1()->currentRow(), 0);
    EXPECT_EQ(w.form->presenter()->Label1->text(), "L3 sentence 1.");
    EXPECT_TRUE(chooser->Timer3()->isActive());
    EXPECT_EQ(chooser->Timer3()->interval(), 10);
    // Calling the handler directly stops the timer and loads the first lesson of the chosen book.
    chooser->Timer3_Timer();
    EXPECT_FALSE(chooser->Timer3()->isActive());
    EXPECT_EQ(w.form->presenter()->Label1->text(), "L1 sentence 1.");
}

// The course's second lesson has no audio. Loading it raises one notice whose title is the text
// before "|", yet its first sentence is still shown.
TEST(LessonChoice, MissingAudioAndMalformedLessonsAreExplained) {
    TestCourse course;
    Window w(course);
    LessonChooser* chooser = w.form->chooser();
    chooser->List1()->setCurrentRow(1);
    chooser->List1_MouseUp();
    ASSERT_EQ(w.notifier.shown.size(), 1);
    EXPECT_TRUE(w.notifier.shown[0].startsWith(QString::fromUtf8("提示|")));
    EXPECT_EQ(w.form->presenter()->Label1->text(), "L2 sentence 1.");

    // A malformed lesson: the loader's message, then a usable window.
    w.notifier.shown.clear();
    // spokenBook's lessons are malformed. Combo1_Click arms the delayed load, and Timer3_Timer
    // runs it at once.
    chooser->Combo1()->setCurrentIndex(chooser->Combo1()->findText(course.spokenBook));
    chooser->Combo1_Click();
    chooser->Timer3_Timer();
    ASSERT_EQ(w.notifier.shown.size(), 1);
    EXPECT_TRUE(w.notifier.shown[0].startsWith(QString::fromUtf8("提示|")));
    // The notice must hold more than the title and separator, so the loader's own message text
    // reaches the user.
    EXPECT_GT(w.notifier.shown[0].size(), 4);
    auto* p = w.form->presenter();
    // After the failed load there are no sentences, Label1 is blank, and Command1 and Command2 are
    // disabled.
    EXPECT_EQ(w.form->session()->sentenceCount(), 0);
    EXPECT_TRUE(p->Label1->text().isEmpty());
    EXPECT_FALSE(p->Command1->isEnabled());
    EXPECT_FALSE(p->Command2->isEnabled());
    // Navigation, playing and switching tabs on an empty lesson must leave sentenceNo at 0.
    w.form->session()->FirstSentence();
    w.form->session()->NextSentence();
    w.form->session()->PlaySentence();
    QTest::mouseClick(w.form->modes()->tab(8), Qt::LeftButton);
    QTest::mouseClick(w.form->modes()->tab(1), Qt::LeftButton);
    EXPECT_EQ(w.form->session()->sentenceNo(), 0);

    // Back to a good book.
    chooser->Combo1()->setCurrentIndex(chooser->Combo1()->findText(course.book));
    chooser->Combo1_Click();
    chooser->Timer3_Timer();
    EXPECT_EQ(p->Label1->text(), "L1 sentence 1.");
    EXPECT_TRUE(p->Command1->isEnabled());
}

// Choosing a book whose lesson list cannot be used says what is wrong with
// which file instead of showing an empty list without a word.
TEST(LessonChoice, AnUnusableLessonListIsExplained) {
    TestCourse course;
    const QString otherBook = QString::fromUtf8("英语900句");
    const QString listFile = course.path("\\SETTING\\BookList\\" + otherBook + ".dat");
    // make prepares the lesson list file for the case, and says is the fragment the notice must
    // contain.
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* says;
    };
    const Case cases[] = {
        {"missing", [] {}, "无法读取课程列表文件"},
        {"no carets",
         [&] { course.write("\\SETTING\\BookList\\" + otherBook + ".dat", "Lesson 1\r\n"); },
         "格式不对"},
        {"UTF-8",
         [&] {
             QFile f(listFile);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             // The file is written with QFile directly as UTF-8 bytes rather than through
             // course.write.
             f.write(QString::fromUtf8("^第1课^").toUtf8());
         },
         "UTF-8"},
    };
    for (const Case& c : cases) {
        // The list file is removed before each case, so a case never sees the previous case's
        // file.
        QFile::remove(listFile);
        c.make();
        Window w(course);
        // Start-up itself stays silent, because only the other book's list is unusable.
        ASSERT_TRUE(w.notifier.shown.isEmpty()) << c.name;
        LessonChooser* chooser = w.form->chooser();
        chooser->Combo1()->setCurrentIndex(chooser->Combo1()->findText(otherBook));
        chooser->Combo1_Click();
        chooser->Timer3_Timer();
        ASSERT_EQ(w.notifier.shown.size(), 1) << c.name;
        const QString& shown = w.notifier.shown[0];
        EXPECT_TRUE(shown.startsWith(QString::fromUtf8("提示|"))) << c.name;
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.says))) << shown.toStdString();
        // The notice must name the full path of the list file, not just the fault.
        EXPECT_TRUE(shown.contains(listFile)) << shown.toStdString();
        // The list stays empty and no sentences load after the notice.
        EXPECT_EQ(chooser->List1()->count(), 0) << c.name;
        EXPECT_EQ(w.form->session()->sentenceCount(), 0) << c.name;
    }
}

TEST(StartUp, WindowButtonsAndPointerOverCaptions) {
    TestCourse course;
    Window w(course);
    // Label14_MouseMove(2) sets up the hover state that the pointer over Label7_12 must clear.
    w.form->modes()->Label14_MouseMove(2);
    w.form->panels()->WordPicture->show();
    QTest::mouseMove(w.named("Label7_12"));
    // A move event is also sent directly, so the caption gets a MouseMove even if QTest::mouseMove
    // delivers none.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(w.named("Label7_12"), &move);
    for (auto* line : w.form->modes()->hoverLines())
        EXPECT_FALSE(Ui::shown(line));
    EXPECT_FALSE(Ui::shown(w.form->panels()->WordPicture));
    // Command17_1 minimizes the window, and minimizing writes no set.dat.
    QTest::mouseClick(w.named<QPushButton>("Command17_1"), Qt::LeftButton);
    EXPECT_TRUE(w.form->isMinimized());
    EXPECT_FALSE(QFileInfo::exists(course.path("\\SETTING\\set.dat")));
}

TEST(LessonChoice, CompanionAndHomepage) {
    TestCourse course;
    Window w(course);
    // Tab 7 starts the vocadesk program in the course folder, and tab 6 opens README.md as a
    // local-file URL. Image22 opens one more URL.
    QTest::mouseClick(w.form->modes()->tab(7), Qt::LeftButton);
    ASSERT_EQ(w.launcher.started.size(), 1);
    EXPECT_EQ(w.launcher.started[0], course.path("\\vocadesk"));
    QTest::mouseClick(w.form->modes()->tab(6), Qt::LeftButton);
    ASSERT_EQ(w.launcher.opened.size(), 1);
    EXPECT_EQ(w.launcher.opened[0], QUrl::fromLocalFile(course.path("\\README.md")));
    QTest::mouseClick(w.named("Image22"), Qt::LeftButton);
    EXPECT_EQ(w.launcher.opened.size(), 2);
}

} // namespace

// The sink is set to fail when it starts, and the Mixer takes ownership of it. The form is built
// by hand from an Environment with DPI 96, so no DPI notice mixes with the sound notice.
TEST(StartUp, TheSoundDeviceOpensOnceShownAndItsAbsenceIsToldOnce) {
    TestCourse course;
    RecordingNotifier notifier;
    auto owned = std::make_unique<ManualFrameSink>();
    ManualFrameSink* sink = owned.get();
    sink->setFailsToStart(true);
    Mixer mixer(std::move(owned));
    {
        Form1::Environment env;
        env.folder = ProgramFolder(course.dir.path());
        env.engine = mixer.createVoice();
        env.output = &mixer;
        env.notifier = &notifier;
        env.logicalDpi = [] { return 96; };
        Form1 form(std::move(env));
        form.startUp(); // opens the stored lesson's file
        // startUp does not start the sound device synchronously. It starts later, once the event
        // loop runs, as qWaitFor shows.
        EXPECT_FALSE(sink->started());
        EXPECT_TRUE(QTest::qWaitFor([&] { return sink->started(); }));
        const QString told = Mixer::unavailableTitle() + "|" + Mixer::unavailableText();
        EXPECT_TRUE(QTest::qWaitFor([&] { return notifier.shown.contains(told); }));
        // A second failure report must not repeat the notice, so the count of the told text stays
        // 1.
        mixer.reportOutputUnavailable(); // it fails again, or disappears
        QCoreApplication::processEvents();
        EXPECT_EQ(notifier.shown.count(told), 1);
        // The literal pins the exact title and text the user sees.
        EXPECT_EQ(told, QString::fromUtf8("提示|没有可用的声音设备，声音将无法播放。"));
    }
}
