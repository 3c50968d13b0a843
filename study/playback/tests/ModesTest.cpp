/*
 * Tests for the mode tabs on the playback rig. SetUp begins a nine-sentence lesson and calls cc,
 * and each test then clicks tabs through QTest. The tests check which named panels show, the
 * titles and hints, the disabled and outlined current tab, the tab geometry, the hover lines and
 * the signals of tabs 6 and 7, the repeat settings kept per mode, and how a tab click ends
 * playback and reading. The table kTable drives the main test: each row holds a panel name and one
 * letter per column of kModes.
 */
#include "PlaybackRig.h"
#include "Ui.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

struct ModesTest : ::testing::Test {
    PlaybackRig rig;
    void SetUp() override {
        rig.session.beginLesson(lessonOf(9), 9);
        rig.modes->cc();
    }
    void clickTab(int k) { QTest::mouseClick(rig.modes->tab(k), Qt::LeftButton); }
    // Looks the widget up by object name through rig.named and reports Ui::shown for it.
    bool shown(const char* name) const { return Ui::shown(rig.named(name)); }
};

// The panels each mode shows (S), hides (H) or leaves as they were (-).
struct Expected {
    const char* panel;
    // One letter per column in the order of kModes, so index 1 is mode 8, not mode 2.
    const char* modes; // columns for modes 1 8 2 3 4 5
};
// Example: "Frame2" with "SHSHHH" must show in modes 1 and 2 and be hidden in modes 8, 3, 4 and 5.
const Expected kTable[] = {
    {"Frame1", "SSHHHH"},   {"Frame2", "SHSHHH"},   {"Frame3", "HHSHHH"},  {"Frame4", "SHHHHH"},
    {"Frame5", "SHHHHH"},   {"Frame7", "SHHHHH"},   {"Frame8", "SSHHHH"},  {"Check1", "SHHHHH"},
    {"Check2", "SSHHHH"},   {"Label1", "SH----"},   {"Label39", "HS----"}, {"Picture12", "SHHHHH"},
    {"Picture5", "HHSSSH"}, {"Picture4", "HHHHHS"}, {"Label13", "HHHHHS"}, {"Command16", "HHHSSH"},
    {"Frame11", "HSHHHH"},  {"Frame12", "HSHHHH"},  {"Frame13", "HSHHHH"}, {"Frame14", "HSHHHH"},
    {"Frame21", "HSHHHH"},  {"Label7_6", "SSSSS-"},
};
// Maps a column index to the tab number clicked and to the mode expected afterwards; the tab
// number and the mode number are the same for these six.
const int kModes[] = {1, 8, 2, 3, 4, 5};

TEST_F(ModesTest, EachTabShowsAndHidesThePanelsOfItsMode) {
    for (int col = 0; col < 6; ++col) {
        const int mode = kModes[col];
        // Start from the opposite of every entry, so untouched ones show up.
        for (const Expected& e : kTable) {
            // Even columns start visible and odd columns start hidden. A '-' panel that the click
            // leaves alone still holds that value when it is checked below. For example, Label1
            // ("SH----") is set visible before mode 2 and must still be visible afterwards.
            if (e.modes[col] == '-') rig.named(e.panel)->setVisible(col % 2 == 0);
        }
        // Moving to tab 2 first makes tab 1 clickable, so its click reaches the handler.
        if (mode == 1) clickTab(2); // the tab of the current mode is disabled
        clickTab(mode);
        EXPECT_EQ(int(rig.session.mode()), mode);
        for (const Expected& e : kTable) {
            const char want = e.modes[col];
            if (want == '-')
                EXPECT_EQ(shown(e.panel), col % 2 == 0) << e.panel << " mode " << mode;
            else
                EXPECT_EQ(shown(e.panel), want == 'S') << e.panel << " mode " << mode;
        }
        EXPECT_EQ(rig.modes->titleLabel()->text(), StudyModes::title(StudyMode(mode)));
    }
}

TEST_F(ModesTest, TitlesAndHints) {
    const std::pair<int, const char*> titles[] = {{1, "句子学习"}, {2, "全文浏览"},
                                                  {3, "回想中文"}, {4, "回想英文"},
                                                  {5, "跟读对比"}, {8, "听写测试"}};
    for (auto [k, title] : titles) {
        clickTab(k);
        EXPECT_EQ(rig.modes->titleLabel()->text(), QString::fromUtf8(title));
        const QString hint = rig.modes->hintLabel()->text();
        // Only tabs 3 and 4 carry a hint; every other tab must leave the hint label empty.
        if (k == 3)
            EXPECT_TRUE(hint.startsWith(QString::fromUtf8("点击英文句子下方的空行")));
        else if (k == 4)
            EXPECT_TRUE(hint.startsWith(QString::fromUtf8("点击中文句子上方的空行")));
        else
            EXPECT_TRUE(hint.isEmpty());
    }
}

TEST_F(ModesTest, TheClickedTabIsDisabledAndOutlined) {
    clickTab(2);
    EXPECT_FALSE(rig.modes->tab(2)->isEnabled());
    const auto& sel = rig.modes->selectionLines();
    EXPECT_EQ(sel[0]->x1(), Ui::left(rig.modes->tab(2)));
    EXPECT_EQ(sel[0]->y1(), Ui::top(rig.modes->tab(2)));
    EXPECT_EQ(sel[3]->x1(), Ui::left(rig.modes->tab(2)) + 900);
    EXPECT_EQ(sel[2]->y1(), Ui::top(rig.modes->tab(2)) + 840);
    // The mode stays Compare after the second click, which shows that a click on the disabled tab
    // does not reach the handler.
    rig.session.setMode(StudyMode::Compare); // a second click would set the mode again
    clickTab(2);
    EXPECT_EQ(rig.session.mode(), StudyMode::Compare);
    rig.session.setMode(StudyMode::WholeText);
    for (int k : {1, 3, 4, 5, 6, 7, 8})
        EXPECT_TRUE(rig.modes->tab(k)->isEnabled()) << k;
    // Tab areas are 900 x 840, 915 apart from Left 120.
    const int order[] = {1, 2, 3, 4, 5, 8, 7, 6};
    for (int p = 0; p < 8; ++p) {
        EXPECT_EQ(Ui::left(rig.modes->tab(order[p])), 120 + 915 * p);
        EXPECT_EQ(Ui::width(rig.modes->tab(order[p])), 900);
        EXPECT_EQ(Ui::height(rig.modes->tab(order[p])), 840);
    }
}

TEST_F(ModesTest, HoverRectangleAndTheCompanionTab) {
    int companion = 0;
    QObject::connect(rig.modes, &StudyModes::companionRequested, [&] { ++companion; });
    rig.modes->Label14_MouseMove(3);
    for (auto* line : rig.modes->hoverLines())
        EXPECT_TRUE(Ui::shown(line));
    EXPECT_EQ(rig.modes->hoverLines()[1]->x1(), Ui::left(rig.modes->tab(3)));
    // Tab 7 hides the hover lines and emits companionRequested without changing the mode.
    clickTab(7);
    for (auto* line : rig.modes->hoverLines())
        EXPECT_FALSE(Ui::shown(line));
    EXPECT_EQ(companion, 1);
    EXPECT_EQ(int(rig.session.mode()), 1); // the mode is unchanged
    // A repeated click emits nothing until Form_MouseMove has run in between.
    clickTab(7);
    EXPECT_EQ(companion, 1);
    rig.modes->Form_MouseMove();
    clickTab(7);
    EXPECT_EQ(companion, 2);
}

TEST_F(ModesTest, RepeatMemoriesFollowTheMode) {
    clickTab(2);
    rig.session.ReadTimesBrowse = "3";
    rig.session.PauseSecsBrowse = "5";
    rig.session.ReadTimesStudy = "2";
    rig.session.PauseSecsStudy = "1";
    // Mode 5 shows "1" and "0" whatever is stored for the other modes.
    clickTab(5);
    EXPECT_EQ(rig.playback->Combo2()->currentText(), "1");
    EXPECT_EQ(rig.playback->Combo3()->currentText(), "0");
    clickTab(2);
    EXPECT_EQ(rig.playback->Combo2()->currentText(), "3");
    EXPECT_EQ(rig.playback->Combo3()->currentText(), "5");
    // A pause of "5" seconds gives 5 * 1000 + 10 = 5010 ms.
    EXPECT_EQ(rig.cycle()->pauseTimer()->interval(), 5010);
    EXPECT_EQ(rig.session.ReadTimesBrowse, "3"); // the fixed values are never stored
    clickTab(1);
    EXPECT_EQ(rig.playback->Combo2()->currentText(), "2");
    EXPECT_EQ(rig.playback->Combo3()->currentText(), "1");
}

TEST_F(ModesTest, DictationTabRestartsAtSentenceOne) {
    // Six steps from sentence 1 reach sentence 7.
    for (int i = 0; i < 6; ++i)
        rig.session.NextSentence();
    ASSERT_EQ(rig.session.sentenceNo(), 7);
    rig.engine.calls.clear();
    // Tab 8 goes back to sentence 1 and disables both previous buttons, those of the presenter and
    // of the compare panels. It also plays the sentence once, and the engine calls were cleared
    // beforehand so that this play can be counted.
    clickTab(8);
    EXPECT_EQ(rig.session.sentenceNo(), 1);
    EXPECT_FALSE(rig.presenter->Command2->isEnabled());
    EXPECT_FALSE(rig.panels->Command13->isEnabled());
    EXPECT_TRUE(rig.presenter->Command1->isEnabled());
    EXPECT_EQ(rig.engine.count("play"), 1); // dictation plays the sentence
    EXPECT_FALSE(Ui::shown(rig.presenter->Label1));
    EXPECT_TRUE(Ui::shown(rig.presenter->Label39));

    // "更多软件" while dictating restarts too.
    int homepage = 0;
    // In dictation, tab 6 emits homepageRequested and also restarts at sentence 1, while the mode
    // stays 8.
    QObject::connect(rig.modes, &StudyModes::homepageRequested, [&] { ++homepage; });
    rig.session.NextSentence();
    clickTab(6);
    EXPECT_EQ(homepage, 1);
    EXPECT_EQ(rig.session.sentenceNo(), 1);
    EXPECT_EQ(int(rig.session.mode()), 8);
}

TEST_F(ModesTest, TabClicksStopPlayingAndTheReading) {
    rig.session.setRepeatTexts("3", "2");
    rig.session.readAllOrStop(); // the whole lesson is being read
    // A pause followed by a continue leaves the reading active, so the tab click has to end a
    // reading that is in progress.
    rig.session.pauseOrContinue();
    rig.session.pauseOrContinue();
    ASSERT_EQ(rig.session.reading(), StudySession::Reading::Reading);
    clickTab(2);
    EXPECT_FALSE(rig.cycle()->endWatchTimer()->isActive());
    EXPECT_FALSE(rig.cycle()->pauseTimer()->isActive());
    EXPECT_EQ(rig.engine.calls.last(), "pause");
    EXPECT_EQ(rig.session.reading(), StudySession::Reading::Idle);
    EXPECT_FALSE(rig.session.offersContinue());
    // After the tab click, focus is expected on Combo4.
    EXPECT_EQ(rig.panels->Combo4, rig.form->focusWidget());
}

TEST_F(ModesTest, SentenceStudyWithEnglishOffShowsTheMask) {
    clickTab(2);
    // The English toggle is turned off in mode 2, and the effect is checked after switching to
    // mode 1.
    rig.presenter->englishToggle()->setOn(false);
    clickTab(1);
    EXPECT_TRUE(shown("Label39"));
    EXPECT_FALSE(shown("Label1"));
    EXPECT_FALSE(shown("Picture12"));
}

TEST_F(ModesTest, StripColours) {
    const auto strip = [&] { return rig.modes->strip()->palette().color(QPalette::Window); };
    // Tabs 2, 3 and 4 use the lighter greys for the rule and the strip, and tabs 1, 5 and 8 use
    // the darker ones.
    for (int k : {2, 3, 4}) {
        clickTab(k);
        EXPECT_EQ(rig.modes->rule()->color(), QColor(148, 148, 148));
        EXPECT_EQ(strip(), QColor(130, 130, 130));
    }
    for (int k : {1, 5, 8}) {
        clickTab(k);
        EXPECT_EQ(rig.modes->rule()->color(), QColor(128, 128, 128));
        EXPECT_EQ(strip(), QColor(120, 120, 120));
    }
}

TEST_F(ModesTest, NoteLineMovesOutOfSightInDictation) {
    clickTab(8);
    // Dictation moves the note line to a negative left, and mode 1 aligns it again with Label2.
    EXPECT_LT(Ui::left(rig.presenter->Label41), 0);
    clickTab(1);
    EXPECT_EQ(Ui::left(rig.presenter->Label41), Ui::left(rig.presenter->Label2));
}

} // namespace
