/*
 * Tests for the study window's keys and for its layout arithmetic. KeysTest writes a settings
 * file, then builds a Window over it, and sends each key to whatever widget has the focus. The key
 * tests click mode tabs and then check the sentence number, the fake audio engine's calls, the
 * notices, and which buttons are enabled. The Layout tests check GetTaskbarHeight and windowTwips
 * with fixed rectangles, then call tcp with a work area in twips and compare control edges against
 * the values that work area gives.
 */
#include "ComparePanel.h"
#include "Design.h"
#include "DrawnToggle.h"
#include "SentencePlayback.h"
#include "SentencePresenter.h"
#include "StudyModes.h"
#include "StudyPanels.h"
#include "TestCourse.h"
#include "Ui.h"
#include "WindowLayout.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// SetUp writes set.dat before it makes the Window, so every test's window is built over these
// stored settings; w is held by pointer so that it can be made only after the file exists.
struct KeysTest : ::testing::Test {
    TestCourse course;
    std::unique_ptr<Window> w;
    void SetUp() override {
        course.write("\\SETTING\\set.dat",
                     QString::fromUtf8("2\\1\\1\\0\\0\\0\\0\\1\\0\\新英语900句\\60\\"));
        w = std::make_unique<Window>(course);
    }
    // A real key press goes to the focused widget, so the click does the same, and falls back to
    // the form when nothing has the focus.
    void key(int k) {
        QWidget* target = w->form->focusWidget() ? w->form->focusWidget() : w->form.get();
        QTest::keyClick(target, Qt::Key(k));
    }
    // Sentence numbers start at 1: two PageDowns from the start of the lesson give 3.
    int sentence() const { return w->form->session()->sentenceNo(); }
};

// Trace: 1, then PageDown twice to 3, PageUp to 2, F1 back to 1, PageUp still 1; fifteen PageDowns
// stop at 12, so this lesson's sentences run from 1 to 12.
TEST_F(KeysTest, PageKeysAndF1MoveThroughTheLesson) {
    key(Qt::Key_PageDown);
    key(Qt::Key_PageDown);
    EXPECT_EQ(sentence(), 3);
    key(Qt::Key_PageUp);
    EXPECT_EQ(sentence(), 2);
    key(Qt::Key_F1);
    EXPECT_EQ(sentence(), 1);
    key(Qt::Key_PageUp); // previous is disabled on sentence 1
    EXPECT_EQ(sentence(), 1);
    for (int i = 0; i < 15; ++i)
        key(Qt::Key_PageDown);
    EXPECT_EQ(sentence(), 12); // next is disabled on the last
}

// PageUp in 跟读对比 is a new sentence, as the panel's own 上一句 is: the take
// of the previous sentence can be neither compared nor played.
TEST_F(KeysTest, PageUpInCompareAsksForANewRecording) {
    // Moving to sentence 3 first lets PageUp land on 2; tab 5 is the compare mode, and a take that
    // was recorded then stopped enables Command9 and Command12 until the sentence changes.
    key(Qt::Key_PageDown);
    key(Qt::Key_PageDown);
    QTest::mouseClick(w->form->modes()->tab(5), Qt::LeftButton);
    ComparePanel* panel = w->form->compare();
    QTest::mouseClick(panel->Command8, Qt::LeftButton);  // 录音
    QTest::mouseClick(panel->Command10, Qt::LeftButton); // 停止
    ASSERT_TRUE(panel->Command9->isEnabled());
    ASSERT_TRUE(panel->Command12->isEnabled());
    key(Qt::Key_PageUp);
    EXPECT_EQ(sentence(), 2);
    EXPECT_FALSE(panel->Command9->isEnabled());
    EXPECT_FALSE(panel->Command12->isEnabled());
}

// Every mode shows its title in the strip, 跟读对比 as well: nothing lies
// over the title where the learner looks for it.
TEST_F(KeysTest, EveryModeShowsItsTitle) {
    // Modes are visited in the order 2, 3, 4, 5, 8 and back to 1; childAt at the title's centre
    // must return the title or a child of it, so any panel drawn over the title fails the check.
    QLabel* title = w->form->modes()->titleLabel();
    for (int k : {2, 3, 4, 5, 8, 1}) {
        QTest::mouseClick(w->form->modes()->tab(k), Qt::LeftButton);
        ASSERT_TRUE(Ui::shown(title)) << k;
        const QPoint centre = title->geometry().center();
        QWidget* top = w->form->childAt(centre);
        EXPECT_TRUE(top == title || (top && title->isAncestorOf(top)))
            << "mode " << k << ": " << (top ? top->objectName().toStdString() : "nothing");
        EXPECT_EQ(title->text(), StudyModes::title(w->form->session()->mode()));
    }
}

// PageDown is checked with Command1 enabled, so the key is ignored in these modes, not blocked by
// a disabled button; PageUp is then shown working in mode 2 after PageDown moved to sentence 2 in
// mode 1.
TEST_F(KeysTest, PageDownIsIgnoredOutsideSentenceStudy) {
    for (int k : {2, 3, 4, 5, 8}) {
        QTest::mouseClick(w->form->modes()->tab(k), Qt::LeftButton);
        const int before = sentence();
        ASSERT_TRUE(w->form->presenter()->Command1->isEnabled()) << k;
        key(Qt::Key_PageDown);
        EXPECT_EQ(sentence(), before) << "mode " << k;
    }
    // PageUp and F1 act in every mode.
    QTest::mouseClick(w->form->modes()->tab(1), Qt::LeftButton);
    key(Qt::Key_PageDown);
    QTest::mouseClick(w->form->modes()->tab(2), Qt::LeftButton);
    key(Qt::Key_PageUp);
    EXPECT_EQ(sentence(), 1);
}

TEST_F(KeysTest, FunctionKeysByMode) {
    // The engine's calls are cleared before each step, so each count covers only the key that was
    // just pressed.
    FakeAudioEngine* engine = w->engine;
    engine->calls.clear();
    key(Qt::Key_F7); // mode 1: read
    EXPECT_EQ(engine->count("play"), 1);
    EXPECT_TRUE(w->form->session()->cycle()->endWatchTimer()->isActive());

    QTest::mouseClick(w->form->modes()->tab(2), Qt::LeftButton);
    engine->calls.clear();
    key(Qt::Key_F7); // mode 2: nothing
    key(Qt::Key_F8);
    EXPECT_EQ(engine->count("play"), 0);
    EXPECT_TRUE(w->notifier.shown.isEmpty());

    // F9 shows a notice that names the key, even in mode 2, where F7 and F8 show nothing.
    key(Qt::Key_F9); // every mode: the Chinese peek (shown: explained)
    ASSERT_EQ(w->notifier.shown.size(), 1);
    EXPECT_TRUE(w->notifier.shown[0].contains("F9"));

    QTest::mouseClick(w->form->modes()->tab(1), Qt::LeftButton);
    key(Qt::Key_F8); // English is shown: explained
    EXPECT_EQ(w->notifier.shown.size(), 2);
    // Clicking Label21 changes what F8 does next: the second F8 shows Label1 instead of adding a
    // third notice.
    QTest::mouseClick(w->named("Label21"), Qt::LeftButton);
    key(Qt::Key_F8); // now a peek
    EXPECT_TRUE(Ui::shown(w->form->presenter()->Label1));

    // Dictation routes F7, F8 and F12 to its buttons.
    QTest::mouseClick(w->form->modes()->tab(8), Qt::LeftButton);
    // One counter is shared by the three buttons, so 3 means that F7, F8 and F12 each clicked one
    // of them.
    int pressed = 0;
    for (const char* name : {"Command22", "Command23", "Command25"})
        QObject::connect(w->named<QPushButton>(name), &QPushButton::clicked, [&] { ++pressed; });
    key(Qt::Key_F7);
    key(Qt::Key_F8);
    key(Qt::Key_F12);
    EXPECT_EQ(pressed, 3);
}

// A bottom taskbar counts as 768 - 738 = 30 pixels, while a left or top one counts as 0.
// windowTwips uses 15 twips per pixel: 1024 x 738 gives 15360 x 11070, but with a top bar the
// height stays 768 * 15 = 11520.
TEST(Layout, TaskbarHeight) {
    const QRect screen(0, 0, 1024, 768);
    EXPECT_EQ(GetTaskbarHeight(screen, QRect(0, 0, 1024, 738)), 30);
    EXPECT_EQ(GetTaskbarHeight(screen, QRect(60, 0, 964, 768)), 0);  // left
    EXPECT_EQ(GetTaskbarHeight(screen, QRect(0, 30, 1024, 738)), 0); // top
    EXPECT_EQ(windowTwips(screen, QRect(0, 0, 1024, 738)), QSize(15360, 11070));
    EXPECT_EQ(windowTwips(screen, QRect(0, 30, 1024, 738)), QSize(15360, 11520));
}

TEST(Layout, StretchesTheDesignToTheWorkArea) {
    TestCourse course;
    Window w(course);
    // These are 1280 * 15 = 19200 and (800 - 30) * 15 = 11550 twips, as windowTwips would give for
    // that screen.
    const int W = 19200, H = 11550; // 1280 x 800 with a 30 pixel taskbar
    tcp(w.form->windowLayout(), W, H);
    auto* f = w.form.get();
    EXPECT_EQ(Ui::width(f), W);
    EXPECT_EQ(Ui::height(f), H);
    auto at = [&](const char* name) { return w.named(QString::fromLatin1(name)); };
    const int cl = Design::kContentLeft, ct = Design::kContentTop;
    // The content area's width and height; the controls checked below are placed relative to these
    // and to the right and bottom edges.
    const int cw = W - cl - 130, ch = H - ct - 390;
    EXPECT_EQ(Ui::width(at("Label7_6")), cw);
    EXPECT_EQ(Ui::height(at("Label7_6")), ch);
    EXPECT_EQ(Ui::left(at("Command17_0")), W - 420);
    EXPECT_EQ(Ui::left(at("Command17_1")), W - 715);
    EXPECT_EQ(Ui::left(at("Image4")), W - 705);
    EXPECT_EQ(Ui::left(at("Image7")) + Ui::width(at("Image7")), W);
    EXPECT_EQ(Ui::left(at("Frame4")) + Ui::width(at("Frame4")), W - 250);
    EXPECT_EQ(Ui::top(at("Frame4")) + Ui::height(at("Frame4")), H - 530);
    EXPECT_EQ(Ui::top(at("Frame12")), Ui::top(at("Frame4")));

    const int Y = Design::kRuleY;
    // The three shapes are stacked with a gap U and a height B, so shape n's top is Y + n*U +
    // (n-1)*B; the allowed error grows by 15 for each shape further down the stack.
    const double A = H - Y - 775, U = 0.0588 * A, B = 0.2688 * A;
    EXPECT_NEAR(Ui::top(at("Shape1")), Y + U, 15);
    EXPECT_NEAR(Ui::height(at("Shape1")), B, 15);
    EXPECT_EQ(Ui::width(at("Shape1")), cw - 370);
    EXPECT_NEAR(Ui::top(at("Shape2")), Y + 2 * U + B, 30);
    EXPECT_NEAR(Ui::top(at("Shape3")), Y + 3 * U + 2 * B, 45);
    EXPECT_NEAR(Ui::top(at("Text2")), Ui::top(at("Shape3")) + 60, 15);
    EXPECT_NEAR(Ui::top(at("Label1")), Ui::top(at("Shape1")) + 110, 15);
    EXPECT_EQ(Ui::left(at("Frame2")) + Ui::width(at("Frame2")),
              Ui::left(at("Shape1")) + Ui::width(at("Shape1")));

    // Picture5 sits 15 twips in from the content's left edge and from the rule; its buttons are
    // placed relative to its own size.
    QWidget* viewport = at("Picture5");
    EXPECT_EQ(Ui::left(viewport), cl + 15);
    EXPECT_EQ(Ui::top(viewport), Y + 15);
    EXPECT_EQ(Ui::width(viewport), cw - 30);
    EXPECT_EQ(Ui::height(viewport), ch - 515);
    EXPECT_EQ(Ui::width(at("Picture2")), cw - 30 - 280);
    EXPECT_EQ(Ui::left(at("Command32")), cw - 30 - 255);
    EXPECT_EQ(Ui::top(at("Command33")), ch - 515 - 255);
    QWidget* compare = at("Picture4");
    EXPECT_EQ(Ui::top(compare), Y + 15); // under the title strip
    EXPECT_EQ(Ui::top(compare) + Ui::height(compare), ct + ch - 30);
    EXPECT_EQ(Ui::width(at("Label7_11")), Ui::width(compare) - 250);
    EXPECT_EQ(Ui::top(at("Picture6")) + Ui::height(at("Picture6")), ct + ch);
    EXPECT_EQ(Ui::height(at("List1")), Ui::height(at("Picture6")));
    QWidget* results = at("Picture8");
    // The results panel is centred across the window's width, to within 15 twips.
    EXPECT_NEAR(Ui::left(results), W / 2 - Ui::width(results) / 2, 15);
}

} // namespace
