/*
 * These tests drive the whole-text panel through WholeTextRig. Each test loads a 40-sentence
 * lesson, clicks a mode tab and then clicks row elements, which are looked up by base name and row
 * index. The assertions check four things: colour-hiding and underline state from WholeTextRows,
 * the fake engine's call log, the interface-sound counts for presses and releases, and the cycle's
 * end-watch timer. Tab 2 is the whole-text style. Tab 3 hides the Chinese lines (Label8) and tab 4
 * hides the English lines (Label6); clicking bands brings them back.
 */
#include "ComparePanel.h"
#include "WholeTextRig.h"

#include <QComboBox>
#include <QPushButton>

namespace {

// The rig builds the panel; SetUp fills it with lessonOf(40). In that lesson, sentence i plays
// from i to i + 0.5 seconds.
struct PanelTest : ::testing::Test {
    WholeTextRig rig;
    // This must stay below rig: members initialise in declaration order, and this initialiser
    // calls rig.rows().
    WholeTextRows* rows = rig.rows();
    void SetUp() override { rig.load(lessonOf(40), 40); }
    bool hidden(const char* base, int i) const {
        // Hidden means hidden by colour, which is separate from visibility. An element can be
        // shown and hidden at once, as the English-toggle test relies on.
        return rows->isHiddenByColour(rig.element(base, i));
    }
    // A row counts as underlined when its Line3 widget is shown.
    bool underlined(int i) const { return Ui::shown(rows->row(i).Line3); }
    int underlines() const {
        int n = 0;
        // Rows are counted from 1 because row 0 is the layout template, so the template's line is
        // never counted.
        for (int i = 1; i <= rows->count(); ++i)
            n += underlined(i);
        return n;
    }
    // True when the element's pointer value is 99. The recall tests expect it on exactly one of
    // the two lines per row.
    bool hand(const char* base, int i) const { return rows->pointerOf(rig.element(base, i)) == 99; }
};

// After a row play in 全文浏览, 跟读对比 shows the current sentence and plays
// that one, not the row.
TEST_F(PanelTest, CompareAfterARowPlayPlaysTheSentenceItShows) {
    ComparePanel compare(rig.form.get(), &rig.session, rig.panels, nullptr, &rig.notifier);
    // Moves the session to sentence 2, which the compare panel must later show in place of the
    // clicked row 9.
    rig.session.NextSentence();
    rig.tab(2);
    // Clicking an English line in the whole-text style plays its row, so the engine seeks to row
    // 9's start at 9 seconds.
    rig.click(rig.element("Label6", 9));
    ASSERT_TRUE(rig.engine.calls.contains("seek:9"));
    rig.tab(5);
    EXPECT_EQ(rig.panels->Label10->text(), "Sentence 2 here.");
    rig.engine.calls.clear();
    QTest::mouseClick(compare.Command11, Qt::LeftButton); // 标准发音
    // The compare button plays sentence 2 from its own start at 2 seconds, not from row 9.
    EXPECT_EQ(rig.engine.calls, QStringList({"seek:2", "play"}));
    // At 2.4 seconds, sentence 2 (2.0 to 2.5) has not ended, so the timer tick must leave
    // end-watch running.
    rig.engine.setPosition(2.4);
    rig.cycle()->EndWatchTimer_Timer();
    EXPECT_TRUE(rig.cycle()->endWatchTimer()->isActive()) << "the sentence ends at 2.5, not 9.5";
}

// In tab 3 every Chinese line is shown but coloured out, band Label17 is shown and band Label18 is
// not, and only the Chinese line has pointer value 99.
TEST_F(PanelTest, RecallChineseStyleAndClicks) {
    rig.tab(3);
    for (int i = 1; i <= rows->count(); ++i) {
        ASSERT_FALSE(hidden("Label6", i));
        ASSERT_TRUE(hidden("Label8", i));
        ASSERT_TRUE(Ui::shown(rig.element("Label8", i)));
        ASSERT_TRUE(Ui::shown(rig.element("Label17", i)));
        ASSERT_FALSE(Ui::shown(rig.element("Label18", i)));
        ASSERT_FALSE(hand("Label6", i));
        ASSERT_TRUE(hand("Label8", i));
    }
    // The band under sentence 4, twice: its Chinese appears, then goes.
    RowElement* band = rig.element("Label17", 4);
    // Each click plays one press sound and one release sound, and toggles only row 4's Chinese
    // line.
    rig.click(band);
    EXPECT_FALSE(hidden("Label8", 4));
    EXPECT_EQ(rig.downs(), 1);
    EXPECT_EQ(rig.ups(), 1);
    rig.click(band);
    EXPECT_TRUE(hidden("Label8", 4));
    EXPECT_EQ(rig.downs(), 2);
    EXPECT_EQ(rig.ups(), 2);
    // The other rows are untouched and nothing plays.
    EXPECT_TRUE(hidden("Label8", 3));
    EXPECT_TRUE(hidden("Label8", 5));
    EXPECT_EQ(rig.engine.count("play"), 0);
    // The Chinese line itself toggles as well.
    rig.cycle()->endWatchTimer()->stop();
    // The handlers are called directly with a row index, skipping mouse events, to show that the
    // Chinese line toggles on its own.
    rig.panel()->Label8_MouseDown(6);
    rig.panel()->Label8_MouseUp(6);
    EXPECT_FALSE(hidden("Label8", 6));
    // An English line only takes the underlines away.
    rig.panel()->showUnderline(2);
    rig.click(rig.element("Label6", 7));
    EXPECT_EQ(underlines(), 0);
    EXPECT_FALSE(hidden("Label6", 7));
    EXPECT_EQ(rig.engine.count("play"), 0);
}

// Mirror of tab 3: the English lines are coloured out, only Label18 bands are shown, and the
// pointer value 99 sits on the English line.
TEST_F(PanelTest, RecallEnglishStyleAndClicks) {
    rig.tab(4);
    for (int i = 1; i <= rows->count(); ++i) {
        ASSERT_TRUE(hidden("Label6", i));
        ASSERT_FALSE(hidden("Label8", i));
        ASSERT_FALSE(Ui::shown(rig.element("Label17", i)));
        ASSERT_TRUE(Ui::shown(rig.element("Label18", i)));
        ASSERT_TRUE(hand("Label6", i));
        ASSERT_FALSE(hand("Label8", i));
    }
    // With row 5 underlined first, revealing row 2 must move the single underline rather than add
    // a second one.
    rig.panel()->showUnderline(5);
    // The band around sentence 2 reveals it and underlines it alone.
    rig.click(rig.element("Label18", 2));
    EXPECT_FALSE(hidden("Label6", 2));
    EXPECT_TRUE(underlined(2));
    EXPECT_EQ(underlines(), 1);
    EXPECT_EQ(rig.downs(), 1);
    EXPECT_EQ(rig.ups(), 1);
    // The English line's own handlers: press sound, release toggles back.
    rig.panel()->Label6_MouseDown(2);
    rig.panel()->Label6_MouseUp(2);
    EXPECT_TRUE(hidden("Label6", 2));
    EXPECT_TRUE(underlined(2));
    EXPECT_EQ(rig.downs(), 2);
    EXPECT_EQ(rig.ups(), 2);
    // A click on the Chinese line does nothing in this mode.
    rig.click(rig.element("Label8", 3));
    EXPECT_FALSE(hidden("Label8", 3));
    EXPECT_TRUE(hidden("Label6", 3));
    EXPECT_EQ(rig.ups(), 2);
}

TEST_F(PanelTest, ResetHidesTheRecalledLinesAgainAndScrollsToTheTop) {
    // Each case names a mode tab, the band that reveals lines in it, and the line kind that mode
    // hides.
    struct Case {
        int mode;
        const char* revealBand;
        const char* line;
    } cases[] = {{3, "Label17", "Label8"}, {4, "Label18", "Label6"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        rig.tab(c.mode);
        // Rows 1 and 3 are revealed so the reset has more than one line to hide again.
        rig.click(rig.element(c.revealBand, 1));
        rig.click(rig.element(c.revealBand, 3));
        ASSERT_FALSE(hidden(c.line, 1));
        // Two Command33 clicks scroll the list down, giving listTop a negative value for the reset
        // to undo.
        rig.click(rig.panels->Command33);
        rig.click(rig.panels->Command33);
        ASSERT_LT(rig.scroll()->listTop(), 0);
        // Playing row 2 starts the end-watch timer, so the reset can be seen stopping both the
        // timer and the engine.
        rig.click(rig.element("Image2", 2)); // something plays
        ASSERT_TRUE(rig.cycle()->endWatchTimer()->isActive());
        // The row 3 underline is recorded before the reset; the reset must leave it unchanged.
        const bool underline3 = underlined(3);

        rig.click(rig.panels->Command16);
        for (int i = 1; i <= rows->count(); ++i) {
            ASSERT_TRUE(hidden(c.line, i)) << i;
            ASSERT_FALSE(hidden(c.mode == 3 ? "Label6" : "Label8", i)) << i;
            ASSERT_TRUE(Ui::shown(rig.element("Image2", i)));
        }
        EXPECT_EQ(rig.scroll()->listTop(), 0);
        // 255 is the same thumb position a fresh load gives in the rows tests.
        EXPECT_EQ(rig.scroll()->thumbTop(), 255);
        EXPECT_FALSE(rig.cycle()->endWatchTimer()->isActive());
        EXPECT_FALSE(rig.engine.playing);
        EXPECT_EQ(underlined(3), underline3); // underlines stay
    }
}

// Pressing the play icon shifts it by one pixel each way and plays the down sound. Releasing it
// puts the icon back, plays the up sound and plays row 5 from 5.0 to 5.5.
TEST_F(PanelTest, PlayIconClickPlaysTheRowWithSounds) {
    rig.tab(2);
    RowElement* icon = rig.element("Image2", 5);
    const QPoint at = icon->pos();
    rig.press(icon);
    EXPECT_EQ(icon->pos(), at + QPoint(1, 1));
    EXPECT_EQ(rig.downs(), 1);
    rig.release(icon);
    EXPECT_EQ(icon->pos(), at);
    EXPECT_EQ(rig.ups(), 1);
    EXPECT_DOUBLE_EQ(rig.player.SentenceStart, 5.0);
    EXPECT_DOUBLE_EQ(rig.player.SentenceEnd, 5.5);
    EXPECT_TRUE(rig.cycle()->endWatchTimer()->isActive());
    EXPECT_TRUE(underlined(5));
    EXPECT_EQ(underlines(), 1);
    EXPECT_EQ(rig.session.ReadRow, 0); // the icon does not choose the row
}

// An English-line click in the whole-text style chooses row 7, resets PlayCount from 3 to 0, plays
// from 7.0 and underlines the row, with no interface sounds.
TEST_F(PanelTest, EnglishLineClickInWholeTextPlaysAndChoosesTheRow) {
    rig.tab(2);
    rig.cycle()->PlayCount = 3;
    rig.click(rig.element("Label6", 7));
    EXPECT_EQ(rig.session.ReadRow, 7);
    EXPECT_EQ(rig.cycle()->PlayCount, 0);
    EXPECT_DOUBLE_EQ(rig.player.SentenceStart, 7.0);
    EXPECT_TRUE(underlined(7));
    EXPECT_EQ(rig.downs() + rig.ups(), 0); // silent in this mode
}

TEST_F(PanelTest, ChineseHiddenPlacesTheEnglishLinesCloser) {
    // Chinese is switched off before the tab is entered, so the rows are laid out in that state
    // from the start.
    rig.panels->wholeTextChinese->setOn(false);
    rig.tab(2);
    const int left = rows->row(0).english.left;
    EXPECT_EQ(rows->row(0).english.top, -260);
    EXPECT_EQ(rig.panels->Command34->text(), QString::fromUtf8(" 显示中文(&C)"));
    for (int i = 1; i <= rows->count(); ++i) {
        const WholeTextRow& r = rows->row(i);
        const WholeTextRow& prev = rows->row(i - 1);
        // Without Chinese lines, each English line starts 150 twips below the one before and 240
        // twips left of the template.
        ASSERT_EQ(r.english.top, prev.english.top + prev.english.height + 150) << i;
        ASSERT_EQ(r.english.left, left - 240) << i;
        ASSERT_FALSE(Ui::shown(r.Label8));
        ASSERT_TRUE(hidden("Label8", i));
        ASSERT_FALSE(Ui::shown(r.Image2));
    }
    // The toggle on and off again: 150 twips left of the template.
    rig.click(rig.panels->wholeTextChinese->caption());
    EXPECT_EQ(rows->row(3).english.left, left);
    EXPECT_EQ(rows->row(3).english.top,
              rows->row(2).chinese.top + rows->row(2).chinese.height + 100);
    EXPECT_TRUE(Ui::shown(rows->row(3).Label8));
    rig.click(rig.panels->wholeTextChinese->caption());
    // Switching off from the panel gives an offset of 150, where entering the tab with Chinese off
    // gave 240.
    EXPECT_EQ(rows->row(3).english.left, left - 150);
    EXPECT_EQ(rig.panels->Command34->text(), QString::fromUtf8(" 显示中文(&C)"));
}

TEST_F(PanelTest, EnglishToggleHidesTheEnglishByColour) {
    rig.tab(2);
    // The English toggle colours out every English line but leaves it shown in place.
    rig.click(rig.panels->wholeTextEnglish->caption());
    for (int i = 1; i <= rows->count(); ++i)
        ASSERT_TRUE(hidden("Label6", i));
    EXPECT_TRUE(Ui::shown(rows->row(1).Label6)); // still in its place
    // Leaving tab 2 and coming back keeps the English hidden.
    rig.tab(3);
    rig.tab(2); // the whole-text style keeps the choice
    EXPECT_TRUE(hidden("Label6", 1));
    rig.click(rig.panels->wholeTextEnglish->caption());
    EXPECT_FALSE(hidden("Label6", 1));
}

TEST_F(PanelTest, ShowHideButtonSwitchesTheChinese) {
    rig.tab(2);
    auto* button = rig.panels->Command34;
    EXPECT_EQ(button->text(), QString::fromUtf8(" 隐藏中文(&C)"));
    // Hiding the Chinese through Command34 also turns off the wholeTextChinese toggle and shows
    // the Picture11 tip.
    rig.click(button);
    EXPECT_EQ(button->text(), QString::fromUtf8(" 显示中文(&C)"));
    EXPECT_FALSE(rig.panels->wholeTextChinese->isOn());
    EXPECT_TRUE(Ui::shown(rig.panels->Picture11));
    EXPECT_FALSE(Ui::shown(rows->row(1).Label8));
    // Moving over the list takes the tip away.
    QTest::mouseMove(rig.panels->Picture2, QPoint(2, 2));
    // The mouse-move handler is called directly after the synthetic move, and it hides the tip.
    rig.panel()->Picture2_MouseMove();
    EXPECT_FALSE(Ui::shown(rig.panels->Picture11));
    rig.click(button);
    EXPECT_EQ(button->text(), QString::fromUtf8(" 隐藏中文(&C)"));
    EXPECT_TRUE(rig.panels->wholeTextChinese->isOn());
    EXPECT_TRUE(Ui::shown(rows->row(1).Label8));
}

TEST_F(PanelTest, DoubleClickShowsTheTranslationOnlyWhenChineseIsHidden) {
    rig.tab(2);
    // With Chinese shown, a double-click on an English line sends no notification.
    QTest::mouseDClick(rig.element("Label6", 3), Qt::LeftButton);
    EXPECT_TRUE(rig.notifier.shown.isEmpty());
    rig.panels->wholeTextChinese->setOn(false);
    rig.engine.calls.clear();
    QTest::mouseDClick(rig.element("Label6", 3), Qt::LeftButton);
    ASSERT_EQ(rig.notifier.shown.size(), 1);
    // With Chinese hidden, the double-click sends one notification carrying row 3's Chinese and
    // pauses the engine.
    EXPECT_EQ(rig.notifier.shown[0], QString::fromUtf8("中文|句子3。"));
    EXPECT_TRUE(rig.engine.calls.contains("pause"));
}

TEST_F(PanelTest, AClickOnTheListBackgroundIsNotARowClick) {
    rig.tab(3);
    // Left of the play icons nothing of a row lies.
    QTest::mouseClick(rig.panels->Picture2, Qt::LeftButton, {},
                      QPoint(2, px(rows->row(5).english.top) + 2));
    EXPECT_EQ(rig.downs() + rig.ups(), 0);
    for (int i = 1; i <= rows->count(); ++i)
        ASSERT_TRUE(hidden("Label8", i));
}

} // namespace

namespace {

TEST_F(PanelTest, TheListShowsThePointerOfTheLineUnderTheMouse) {
    // Sends a synthetic move to the widget's centre. It reads the cursor from Picture2, the list,
    // not from the element.
    auto moveOver = [&](QWidget* w) {
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w, &move);
        return rig.panels->Picture2->cursor().shape();
    };
    rig.tab(4);
    // In tab 4 the icon takes the pointing hand and the Chinese line keeps the arrow. In tab 3 the
    // Label17 band takes the hand and the English line keeps the arrow.
    EXPECT_EQ(moveOver(rig.element("Label8", 2)), Qt::ArrowCursor);
    EXPECT_EQ(moveOver(rig.element("Image2", 2)), Qt::PointingHandCursor);
    rig.tab(3);
    EXPECT_EQ(moveOver(rig.element("Label6", 2)), Qt::ArrowCursor);
    EXPECT_EQ(moveOver(rig.element("Label17", 2)), Qt::PointingHandCursor);
}

} // namespace
