/*
 * Drives the companion window in-process through CompanionHarness. Each fixture test writes a
 * settings line for a book with the lessons Greetings and Weather, builds the harness over the
 * course folder and calls startUp. It then checks the sentence view's layout, the menu actions,
 * mouse handling on the title strip, the F9 spelling check, notices and sound output. Layout
 * figures are in the view's own units and pass through px before they are compared with widget
 * pixels. Tests that close the window compare the saved settings text with the line written before
 * start-up, so any field the window rewrites differently shows up.
 */
#include "CompanionFixture.h"
#include "CompanionMenu.h"
#include "Mixer.h"
#include "SentenceView.h"
#include "SpellingCheck.h"
#include "TitleStrip.h"
#include "Twips.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

// The harness is created only inside start or the loop of a test, so a settings line can be
// written to the folder before any window exists.
struct WindowTest : ::testing::Test {
    TestCourse course;
    std::unique_ptr<CompanionHarness> h;

    // The book and settings must be on disk before the harness is built, because startUp is what
    // reads them; calling start twice in one test would add the book a second time.
    void start(const QString& settings, int sentences = 2) {
        course.addBook(QStringLiteral("英语900句"), {"Greetings", "Weather"}, sentences);
        course.writeSettings(settings);
        h = std::make_unique<CompanionHarness>(course.folder);
        h->window->startUp();
    }
    SentenceView& view() { return h->window->view(); }
};

// The two lines differ only in the second field: kBoth shows the English and Chinese lines, while
// kHidden hides the English line and keeps the Chinese shown.
const QString kBoth = QStringLiteral("0\\1\\1\\0\\0\\1\\0\\Weather\\0\\英语900句\\12615808\\0\\");
const QString kHidden = QStringLiteral("0\\0\\1\\0\\0\\1\\0\\Weather\\0\\英语900句\\12615808\\0\\");

} // namespace

TEST_F(WindowTest, ChineseLineToggleMovesTheEnglishLineAndResizesTheWindow) {
    start(kBoth);
    ASSERT_TRUE(view().ChineseLine()->isVisible());
    EXPECT_EQ(view().englishTop(), 405);
    EXPECT_EQ(view().chineseTop(), 405 + view().englishHeight() + 50);
    EXPECT_EQ(view().windowHeight(), view().chineseTop() + view().chineseHeight() + 110);
    EXPECT_EQ(h->window->height(), px(view().windowHeight()));
    EXPECT_TRUE(h->window->menu().AR9->isChecked());

    h->window->menu().AR9->trigger();
    EXPECT_FALSE(view().ShowChinese());
    EXPECT_FALSE(view().ChineseLine()->isVisible());
    EXPECT_EQ(view().englishTop(), 450);
    EXPECT_EQ(view().EnglishLine()->y(), px(450));
    EXPECT_EQ(view().windowHeight(), 450 + view().englishHeight() + 130);
    EXPECT_EQ(h->window->height(), px(450 + view().englishHeight() + 130));
    EXPECT_FALSE(h->window->menu().AR9->isChecked());

    const int chineseTop = view().chineseTop();
    h->window->menu().AR9->trigger();
    EXPECT_TRUE(view().ChineseLine()->isVisible());
    EXPECT_EQ(view().englishTop(), 405);
    // Showing the Chinese line again reuses the Chinese top from the last layout; it is not
    // recomputed until the next sentence is presented.
    EXPECT_EQ(view().chineseTop(), chineseTop); // kept until the next presentation
    EXPECT_EQ(view().windowHeight(), chineseTop + view().chineseHeight() + 110);
    EXPECT_TRUE(h->window->menu().AR9->isChecked());
    EXPECT_TRUE(h->window->currentSettings().showChinese);
}

// The window is at least 2500 wide. The close button sits 375 in from the right end and the
// minimise button 285 further left, plus 30, so it starts 630 in from the end.
TEST_F(WindowTest, WidthFollowsTheWiderLineWithAMinimumAndStripButtonsAtItsEnd) {
    start(kBoth);
    const int w = view().windowWidth();
    EXPECT_GE(w, 2500);
    EXPECT_EQ(h->window->width(), px(w));
    EXPECT_EQ(h->window->strip().width(), px(w));
    EXPECT_EQ(h->window->strip().closeButton()->x(), px(w - 375));
    EXPECT_EQ(h->window->strip().minimiseButton()->x(), px(w - 375 - 285 + 30));
    EXPECT_EQ(view().EnglishLine()->x(), px(165));
    EXPECT_EQ(view().ChineseLine()->x(), px(180));
}

// On a screen 6000 wide the window is capped at 5700 and placed at 150. The English line is 150
// narrower than the window and takes two line heights, and the window height grows by one extra
// line.
TEST_F(WindowTest, ASentenceWiderThanTheScreenWrapsIntoTwoLines) {
    start(kBoth);
    view().setScreenWidth(6000);
    const int oneLine = view().englishHeight();
    view().ty(QString("A very long sentence ").repeated(20), QStringLiteral("很长"), "tip");
    EXPECT_TRUE(view().englishWraps());
    EXPECT_EQ(view().windowWidth(), 5700);
    EXPECT_EQ(h->window->x(), px(150));
    EXPECT_EQ(view().englishHeight(), 2 * oneLine);
    EXPECT_EQ(view().englishWidth(), 5700 - 150);
    EXPECT_TRUE(view().EnglishLine()->wordWrap());
    EXPECT_EQ(view().windowHeight(), 405 + 2 * oneLine + 50 + view().chineseHeight() + 110);
}

// Each SmallFont step takes 3 points off both lines, so three steps bring English from 14.25 to
// 5.25 and Chinese from 10.5 to 1.5. At that size the Chinese line starts at 165 like the English
// one rather than at 180.
TEST_F(WindowTest, FontSizeStepsByThreeAndStopsAboveZero) {
    start(kBoth);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(view().SmallFont_Click());
    EXPECT_DOUBLE_EQ(view().englishPoints(), 5.25);
    EXPECT_DOUBLE_EQ(view().chinesePoints(), 1.5);
    EXPECT_EQ(view().chineseLeft(), view().englishLeft());
    EXPECT_EQ(view().ChineseLine()->x(), px(165));
    // A fourth step would take Chinese below zero, so it is refused for both lines, and the next
    // BigFont adds 3 back only to 8.25.
    h->window->menu().SmallFont->trigger(); // would reach -1.5 points
    EXPECT_DOUBLE_EQ(view().englishPoints(), 5.25);
    EXPECT_DOUBLE_EQ(view().chinesePoints(), 1.5);
    EXPECT_GT(view().ChineseLine()->font().pointSizeF(), 0);
    h->window->menu().BigFont->trigger();
    EXPECT_DOUBLE_EQ(view().englishPoints(), 8.25);
    EXPECT_DOUBLE_EQ(view().EnglishLine()->font().pointSizeF(), 8.25);
}

// The window is clicked just above its bottom edge, near the left, and the English line near its
// corner. Both clicks open the menu, and neither may leave a drag offset on the strip.
TEST_F(WindowTest, LeftClickOnTheBackgroundOrALineOpensTheMenu) {
    start(kBoth);
    QMenu* m = h->window->menu().menu();
    for (QWidget* target :
         {static_cast<QWidget*>(h->window.get()), static_cast<QWidget*>(view().EnglishLine())}) {
        const QPoint at =
            target == h->window.get() ? QPoint(px(60), h->window->height() - 3) : QPoint(3, 3);
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        EXPECT_TRUE(m->isVisible());
        m->hide();
        EXPECT_EQ(h->window->strip().drag(), QPoint());
    }
}

// The drag stores the press point as the offset, here (5,4). Moving to (45,24) shifts the window
// by the difference, (40,20).
TEST_F(WindowTest, DraggingTheStripMovesTheWindow) {
    start(kBoth);
    QWidget* title = h->window->strip().title();
    const QPoint start = h->window->pos();
    const QPoint local(5, 4);
    QMouseEvent press(QEvent::MouseButtonPress, local, title->mapToGlobal(local), Qt::LeftButton,
                      Qt::LeftButton, {});
    QCoreApplication::sendEvent(title, &press);
    EXPECT_EQ(h->window->strip().drag(), local);
    const QPoint moved(45, 24);
    QMouseEvent move(QEvent::MouseMove, moved, title->mapToGlobal(moved), Qt::NoButton,
                     Qt::LeftButton, {});
    QCoreApplication::sendEvent(title, &move);
    EXPECT_EQ(h->window->pos(), start + QPoint(40, 20));
}

// Expected order of the popup's entries, with separators written as "-"; the speed submenu appears
// as one entry, and normal speed is its checked choice.
TEST_F(WindowTest, MenuItemsInTheirOrderWithTheSpeedSubmenuShown) {
    start(kBoth);
    QStringList items;
    for (QAction* a : h->window->menu().menu()->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(items.join('|'),
              QStringLiteral("上一句(&B)|下一句(&N)|朗读(&R)|播放速度|暂停|-|中文(&C)|"
                             "选课/设置(&S)|-|放大字体|缩小字体|-|退出(&E)"));
    EXPECT_TRUE(h->window->menu().NormalPlay->isChecked());
    EXPECT_FALSE(h->window->menu().SlowPlay->isChecked());
}

// AR4 is the exit entry: it emits shutDown exactly once, hides the window and writes the settings
// back unchanged.
TEST_F(WindowTest, ExitFromTheMenuSavesTheSettings) {
    start(kBoth);
    QSignalSpy closed(h->window.get(), &CompanionWindow::shutDown);
    h->window->menu().AR4->trigger();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(h->window->isVisible());
    EXPECT_EQ(course.settingsText(), kBoth);
}

// F9 spelling check: target "L1 sentence 1." has the letters "lsentence".
struct SpellingCase {
    const char* input;
    // Whether the check should accept it.
    bool passes;
    // Expected selection start: the end of the input on success, otherwise the first wrong or
    // extra letter.
    int selection;
};

class SpellingCheckCases : public ::testing::TestWithParam<SpellingCase> {};

TEST_P(SpellingCheckCases, SelectsWhereTheLettersPartAndMovesOnWhenTheyMatch) {
    const SpellingCase c = GetParam();
    // Only letters count, compared without case, so "L1 sentence 1." reduces to "lsentence". For
    // "lsntence" the letters part at index 2, where n stands for e; "lsent" stops at 5;
    // "lsentencex" selects the x at 9.
    const auto r = SpellingCheck::check(QString::fromUtf8(c.input), "L1 sentence 1.");
    EXPECT_EQ(r.correct, c.passes);
    EXPECT_EQ(r.selectionStart, c.selection);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SpellingCheckCases,
    ::testing::Values(SpellingCase{"l SENTENCE!", true, 11}, // capitals, blanks, punctuation
                      SpellingCase{"lsentence", true, 9},
                      SpellingCase{"  ,lsentence", true, 12}, // non-letters before the first
                      SpellingCase{"lsntence", false, 2},     // a letter left out
                      SpellingCase{"lsent", false, 5},        // stops early
                      SpellingCase{"lsentencex", false, 9},   // one letter too many
                      SpellingCase{"", false, 0}),
    [](const ::testing::TestParamInfo<SpellingCase>& info) {
        // Parameter names are built from the index because the inputs contain blanks and
        // punctuation.
        return "case" + std::to_string(info.index);
    });

// With the English line shown, F9 first shows a warning notice and still puts the focus in the
// spelling input.
TEST_F(WindowTest, F9WithTheEnglishShownWarnsThenChecksTypedInput) {
    start(kBoth);
    QTest::keyClick(h->window.get(), Qt::Key_F9);
    ASSERT_EQ(h->notifier.shown.size(), 1);
    EXPECT_EQ(
        h->notifier.shown[0],
        QStringLiteral("Lingotra|请在“显示英文句子”处于未选中状态时使用此功能（快捷键F9）。"));
    QLineEdit* input = h->window->spelling().input();
    EXPECT_TRUE(input->hasFocus() || QApplication::focusWidget() == input ||
                h->window->focusWidget() == input);
    QStringList sounds;
    QObject::connect(&h->window->spelling(), &SpellingCheck::sound,
                     [&](const QString& s) { sounds << s; });
    QTest::keyClicks(input, "lsntence");
    // Each typed letter plays type.wav: 8 letters, then Backspace makes 9, the E makes 10, and
    // Return plays no typing sound. The text is "lsntence" again, so the check selects the n at 2
    // and stays on sentence 1.
    EXPECT_EQ(sounds.count("type.wav"), 8);
    QTest::keyClick(input, Qt::Key_Backspace);
    EXPECT_EQ(sounds.count("type.wav"), 9);
    QTest::keyClick(input, Qt::Key_E);
    QTest::keyClick(input, Qt::Key_Return);
    EXPECT_EQ(sounds.count("type.wav"), 10); // Enter makes no typing sound
    EXPECT_EQ(sounds.count("wrong.wav"), 1);
    EXPECT_EQ(input->selectionStart(), 2);
    EXPECT_EQ(input->selectedText(), "n");
    EXPECT_EQ(h->player().SentenceNo(), 1);

    // Case and the blank are ignored, so "L1 Sentence" passes and the player moves on to sentence
    // 2.
    input->setText("L1 Sentence");
    QTest::keyClick(input, Qt::Key_Return);
    EXPECT_EQ(h->player().SentenceNo(), 2);
    EXPECT_TRUE(input->text().isEmpty()); // emptied by the presentation
}

// With the English line hidden, F9 reveals it without a notice. NextSentence first moves to the
// book's last sentence, so a correct answer there brings the "done" notice instead of a next
// sentence.
TEST_F(WindowTest, F9WithTheEnglishHiddenRevealsItAndTheLastSentenceSaysDone) {
    start(kHidden);
    EXPECT_FALSE(view().EnglishLine()->isVisible());
    h->player().NextSentence();
    QTest::keyClick(h->window.get(), Qt::Key_F9);
    EXPECT_TRUE(h->notifier.shown.isEmpty());
    EXPECT_TRUE(view().EnglishLine()->isVisible());
    QStringList sounds;
    QObject::connect(&h->window->spelling(), &SpellingCheck::sound,
                     [&](const QString& s) { sounds << s; });
    // Extra letters at the end are wrong even on the last sentence.
    h->window->spelling().input()->setText("L1 sentence two?");
    QTest::keyClick(h->window->spelling().input(), Qt::Key_Return);
    EXPECT_EQ(sounds, QStringList{"wrong.wav"});
    EXPECT_EQ(h->window->spelling().input()->selectedText(), "t");
    EXPECT_TRUE(h->notifier.shown.isEmpty());
    h->window->spelling().input()->setText("l1 sentence 2");
    QTest::keyClick(h->window->spelling().input(), Qt::Key_Return);
    ASSERT_EQ(h->notifier.shown.size(), 1);
    EXPECT_TRUE(h->notifier.shown[0].endsWith(QStringLiteral("|已完成！")));
    // Presenting another sentence hides the English line again, as the kHidden settings ask.
    h->player().PrevSentence();
    EXPECT_FALSE(view().EnglishLine()->isVisible()); // hidden again on presentation
}

// The check is typed in view: the input appears under the sentence inside
// the window, which grows to hold it, and goes away again with Escape.
TEST_F(WindowTest, TheSpellingInputIsShownUnderTheSentenceWhileTheCheckIsOn) {
    // The book is added once and only the settings change between rounds. The old harness is reset
    // first, so its window is gone before a new one reads the settings.
    course.addBook(QStringLiteral("英语900句"), {"Greetings", "Weather"});
    for (const QString& settings : {kBoth, kHidden}) {
        SCOPED_TRACE(settings.toStdString());
        h.reset();
        course.writeSettings(settings);
        h = std::make_unique<CompanionHarness>(course.folder);
        h->window->startUp();
        // The kBoth round shows the F9 warning, so earlier notices are cleared to keep each
        // round's start the same.
        h->notifier.shown.clear();
        QLineEdit* input = h->window->spelling().input();
        const QSize before = h->window->size();
        EXPECT_FALSE(input->isVisible());

        QTest::keyClick(h->window.get(), Qt::Key_F9);
        ASSERT_TRUE(input->isVisible());
        EXPECT_TRUE(h->window->spelling().isOn());
        EXPECT_EQ(input->parentWidget(), h->window.get());
        // The input must sit below whichever line is lowest: the Chinese line when it is shown,
        // otherwise the English one.
        const QWidget* lowest = view().ShowChinese() ? static_cast<QWidget*>(view().ChineseLine())
                                                     : view().EnglishLine();
        EXPECT_GE(input->y(), lowest->geometry().bottom());
        EXPECT_EQ(input->x(), view().EnglishLine()->x());
        // Wholly inside the window, which has grown by the input's row.
        EXPECT_TRUE(h->window->rect().contains(input->geometry()))
            << input->geometry().y() << " " << h->window->height();
        // The window must grow by more than the input's own height, while its width stays as it
        // was.
        EXPECT_GT(h->window->height(), before.height() + input->height());
        EXPECT_EQ(h->window->width(), before.width());

        // What is typed and the wrong letter the check selects are in view.
        QTest::keyClicks(input, "lsntence");
        QTest::keyClick(input, Qt::Key_Return);
        EXPECT_TRUE(input->isVisible());
        EXPECT_EQ(input->text(), "lsntence");
        EXPECT_EQ(input->selectedText(), "n");

        // A new sentence keeps the check on, with an empty input.
        input->setText("L1 sentence");
        QTest::keyClick(input, Qt::Key_Return);
        EXPECT_EQ(h->player().SentenceNo(), 2);
        EXPECT_TRUE(input->isVisible());
        EXPECT_TRUE(input->text().isEmpty());
        EXPECT_TRUE(h->window->rect().contains(input->geometry()));

        QTest::keyClick(input, Qt::Key_Escape);
        EXPECT_FALSE(input->isVisible());
        EXPECT_FALSE(h->window->spelling().isOn());
        // Escape turns the check off and returns the window to the height of the sentence layout,
        // so its size matches the size before F9.
        EXPECT_EQ(h->window->height(), px(view().windowHeight()));
        EXPECT_EQ(h->window->size(), before);
    }
}

// An always-on-top companion rarely has the keyboard focus; its tooltip
// must not depend on it.
TEST_F(WindowTest, TheLessonTooltipIsShownWithoutTheKeyboardFocus) {
    start(kBoth);
    // The tooltip names the lesson, its sentence count and the current sentence, and both lines
    // carry the same text.
    EXPECT_EQ(view().EnglishLine()->toolTip(),
              QStringLiteral("Greetings 本课共有2句，当前是第1句"));
    EXPECT_EQ(view().ChineseLine()->toolTip(), view().EnglishLine()->toolTip());
    // WA_AlwaysShowToolTips lets the tooltip appear while the window lacks the focus.
    EXPECT_TRUE(h->window->testAttribute(Qt::WA_AlwaysShowToolTips));
}

// Two notices in a row leave one visible box, holding the second text; it is non-modal, and no
// modal widget is active.
TEST(CompanionNotifier, NoticesNeitherBlockTheWindowNorPileUp) {
    CompanionNotices n;
    n.inform(QStringLiteral("提示"), "first");
    n.inform(QStringLiteral("提示"), "second");
    QList<QMessageBox*> boxes;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) boxes << b;
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0]->text(), "second");
    EXPECT_EQ(boxes[0]->windowModality(), Qt::NonModal);
    EXPECT_FALSE(QApplication::activeModalWidget());
    boxes[0]->close();
}

TEST_F(WindowTest, TheStripsCloseButtonSavesAndClosesAndMinimiseMinimises) {
    start(kBoth);
    // showNormal restores the window after the minimise check, so the close button can then be
    // clicked and the save checked.
    QTest::mouseClick(h->window->strip().minimiseButton(), Qt::LeftButton);
    EXPECT_TRUE(h->window->isMinimized());
    h->window->showNormal();
    QTest::mouseClick(h->window->strip().closeButton(), Qt::LeftButton);
    EXPECT_FALSE(h->window->isVisible());
    EXPECT_EQ(course.settingsText(), kBoth);
}

// Stored lesson index 9 is past the two lessons, so start-up falls back to lesson 0 and its first
// sentence.
TEST_F(WindowTest, AStoredLessonPastTheListsEndStartsAtTheFirst) {
    start(QStringLiteral("9\\1\\1\\0\\0\\1\\0\\Weather\\0\\英语900句\\12615808\\0\\"));
    EXPECT_EQ(h->window->course().currentLesson, 0);
    EXPECT_EQ(h->english(), "L1 sentence 1.");
}

TEST(CompanionSoundOutput, OpensOnceShownAndAMissingDeviceIsToldOnce) {
    TestCourse course;
    course.addBook(QStringLiteral("英语900句"), {"Greetings"});
    auto owned = std::make_unique<ManualFrameSink>();
    ManualFrameSink* sink = owned.get();
    // The sink is set to fail when it starts, so the mixer has to report that no output is
    // available.
    sink->setFailsToStart(true);
    Mixer mixer(std::move(owned));
    std::unique_ptr<AudioEngine> lesson = mixer.createVoice();
    CompanionNotices notices;
    notices.setQuiet(true);
    {
        // The window is scoped so that it, holding the raw lesson pointer, is destroyed before the
        // lesson voice is released below.
        CompanionWindow window(course.folder, lesson.get(), nullptr, &notices);
        window.setSoundOutput(&mixer);
        window.startUp(); // opens the lesson's file
        // The sink is not started inside startUp; it starts later from the event loop, which
        // qWaitFor runs.
        EXPECT_FALSE(sink->started());
        EXPECT_TRUE(QTest::qWaitFor([&] { return sink->started(); }));
        const QString told = Mixer::unavailableTitle() + "|" + Mixer::unavailableText();
        EXPECT_TRUE(QTest::qWaitFor([&] { return notices.shown.contains(told); }));
        // A second failure report must not add a second notice: the count stays at one.
        mixer.reportOutputUnavailable(); // it fails again, or disappears
        QCoreApplication::processEvents();
        EXPECT_EQ(notices.shown.count(told), 1);
        EXPECT_EQ(told, QString::fromUtf8("提示|没有可用的声音设备，声音将无法播放。"));
    }
    lesson.reset();
}
