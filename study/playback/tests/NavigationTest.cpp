/*
 * Tests for stepping between sentences. The fixture also builds a ComparePanel with no recorder,
 * so that its previous and next buttons are checked together with the presenter's. begin loads
 * lessonOf(n) and clears the engine calls. expectAt checks the sentence number, the three text
 * lines, the enabled state of the previous and next buttons on both panels, and the player's start
 * and end times. Other tests cover the layout of the counter captions, when a step plays the
 * sentence, a one-sentence lesson, the letter masks, the English and Chinese toggles with their
 * peeks, and the wrapping of a long translation.
 */
#include "ComparePanel.h"
#include "PlaybackRig.h"
#include "Ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

struct NavigationTest : ::testing::Test {
    PlaybackRig rig;
    // The compare panel's own previous and next buttons follow the session too.
    ComparePanel compare{rig.form.get(), &rig.session, rig.panels, nullptr, &rig.notifier};
    SentencePresenter* p = nullptr;
    void SetUp() override {
        p = rig.presenter;
        // With a read count of "0", a step only presents the sentence and plays nothing, which the
        // play count of zero in the first test relies on.
        rig.session.setRepeatTexts("0", "0");
    }
    void begin(int sentences) {
        rig.session.beginLesson(lessonOf(sentences), sentences);
        // Clearing the calls here means that play counts only include what happens after the
        // lesson starts.
        rig.engine.calls.clear();
    }
    void expectAt(int n, bool prev, bool next) {
        EXPECT_EQ(rig.session.sentenceNo(), n);
        EXPECT_EQ(p->Label1->text(), QString("Sentence %1 here.").arg(n));
        EXPECT_EQ(p->Label2->text(), QString::fromUtf8("句子%1。").arg(n));
        EXPECT_EQ(p->Label41->text(), QString("note %1").arg(n));
        EXPECT_EQ(p->Command2->isEnabled(), prev) << "sentence " << n;
        EXPECT_EQ(rig.panels->Command13->isEnabled(), prev);
        EXPECT_EQ(p->Command1->isEnabled(), next) << "sentence " << n;
        EXPECT_EQ(rig.panels->Command14->isEnabled(), next);
        // In lessonOf, sentence n spans n to n + 0.5 seconds; for example, sentence 2 spans 2.0 to
        // 2.5.
        EXPECT_DOUBLE_EQ(rig.player.SentenceStart, n);
        EXPECT_DOUBLE_EQ(rig.player.SentenceEnd, n + 0.5);
    }
};

TEST_F(NavigationTest, NextPreviousAndFirstWithTheirButtons) {
    begin(3);
    expectAt(1, false, true);
    EXPECT_EQ(rig.session.sentenceCount(), 3);
    QTest::mouseClick(p->Command1, Qt::LeftButton);
    expectAt(2, true, true);
    QTest::mouseClick(p->Command1, Qt::LeftButton);
    expectAt(3, true, false);
    QTest::mouseClick(p->Command2, Qt::LeftButton);
    expectAt(2, true, true);
    QTest::mouseClick(p->Command2, Qt::LeftButton);
    expectAt(1, false, true);
    QTest::mouseClick(p->Command1, Qt::LeftButton);
    QTest::mouseClick(p->Command1, Qt::LeftButton);
    // Command3 goes back to sentence 1 from sentence 3.
    QTest::mouseClick(p->Command3, Qt::LeftButton);
    expectAt(1, false, true);
    EXPECT_EQ(rig.engine.count("play"), 0); // read count 0 only presents
}

TEST_F(NavigationTest, CounterCaptionsFollowTheNumbers) {
    // Nine steps from sentence 1 reach sentence 10, so Label3 holds the two digits "10".
    begin(12);
    for (int i = 0; i < 9; ++i)
        rig.session.NextSentence();
    auto* caption4 = rig.named<QLabel>("Label7_4");
    auto* caption5 = rig.named<QLabel>("Label7_5");
    // Each caption sits 60 units after the number label before it, so the wider Label3 pushes
    // caption5 along.
    EXPECT_EQ(Ui::left(caption4), Ui::left(p->Label4) + Ui::width(p->Label4) + 60);
    EXPECT_EQ(Ui::left(p->Label3), Ui::left(caption4) + Ui::width(caption4) + 60);
    EXPECT_EQ(Ui::left(caption5), Ui::left(p->Label3) + Ui::width(p->Label3) + 60);
    EXPECT_EQ(p->Label3->text(), "10");
}

TEST_F(NavigationTest, PlayingFollowsModeAndReadCount) {
    struct Case {
        int mode;
        QString readCount;
        int playsOnNext, playsOnPrev;
    };
    // Mode 1 plays only when the read count is nonzero. Mode 8 plays on next even with "0", but
    // not on previous. Mode 2 plays in neither case.
    const Case cases[] = {{1, "0", 0, 0}, {1, "2", 1, 1}, {8, "0", 1, 0}, {2, "2", 0, 0}};
    for (const Case& c : cases) {
        begin(3);
        rig.session.setMode(StudyMode(c.mode));
        rig.session.setRepeatTexts(c.readCount, "0");
        rig.session.NextSentence();
        EXPECT_EQ(rig.engine.count("play"), c.playsOnNext) << c.mode;
        rig.engine.calls.clear();
        rig.session.PrevSentence();
        EXPECT_EQ(rig.engine.count("play"), c.playsOnPrev) << c.mode;
    }
}

TEST_F(NavigationTest, OneSentenceLessonNeverStepsPastItsEnd) {
    begin(1);
    expectAt(1, false, false);
    // Command3 enables next even with one sentence; the click on next then stays on sentence 1.
    QTest::mouseClick(p->Command3, Qt::LeftButton);
    EXPECT_TRUE(p->Command1->isEnabled()); // first always enables next
    QTest::mouseClick(p->Command1, Qt::LeftButton);
    EXPECT_EQ(rig.session.sentenceNo(), 1);
    EXPECT_EQ(p->Label1->text(), "Sentence 1 here.");
    // The record end is the last index of the lesson text.
    EXPECT_EQ(rig.session.recordEnd(), rig.session.lessonText().size() - 1);
}

// The letter mask keeps one "_" per letter, and its underscores stand apart
// so that the letters of a word can be counted.
TEST_F(NavigationTest, TheLetterMaskShowsEachLettersPlace) {
    // A one-sentence lesson is written inline between '*' marks, with its fields separated by '#'.
    rig.session.beginLesson("*Look at it.#看。#1#2##*", 1);
    // Each letter becomes '_', while spaces and the full stop stay; for example, "Look" becomes
    // "____".
    EXPECT_EQ(p->Label39->text(), "____ __ __.");
    const QFontMetricsF fm(p->Label39->font());
    // From one underscore to the next, against the ink of one.
    const qreal step =
        fm.horizontalAdvance(QStringLiteral("__")) - fm.horizontalAdvance(QStringLiteral("_"));
    const QRectF ink = fm.tightBoundingRect(QStringLiteral("_"));
    EXPECT_GE(step - ink.width(), 3.0) << "step " << step << ", ink " << ink.width();
    // The English line itself keeps its font.
    EXPECT_EQ(p->Label1->font().letterSpacing(), 0.0);
}

TEST(Masks, LettersAndChineseCharacters) {
    // englishMask keeps the apostrophe, digits, punctuation, 'é' and Chinese characters.
    // chineseMask replaces each Chinese character with '■' and keeps the full-width punctuation.
    EXPECT_EQ(SentencePresenter::englishMask("I'm 25, OK?"), "_'_ 25, __?");
    EXPECT_EQ(SentencePresenter::englishMask(QString::fromUtf8("Café 北京")),
              QString::fromUtf8("___é 北京"));
    EXPECT_EQ(SentencePresenter::chineseMask(QString::fromUtf8("你好，世界！")),
              QString::fromUtf8("■■，■■！"));
    EXPECT_EQ(SentencePresenter::chineseMask(QString::fromUtf8("好吗？是。")),
              QString::fromUtf8("■■？■。"));
}

TEST_F(NavigationTest, TogglesAndPeeks) {
    begin(2);
    auto* label21 = rig.named<QLabel>("Label21");
    // English shown: the peek only explains itself.
    QTest::mouseClick(p->Command5, Qt::LeftButton);
    ASSERT_EQ(rig.notifier.shown.size(), 1);
    EXPECT_TRUE(rig.notifier.shown[0].startsWith(QString::fromUtf8("使用提示|")));
    EXPECT_TRUE(rig.notifier.shown[0].contains("F8"));
    EXPECT_TRUE(Ui::shown(p->Label1));

    const auto picture = [&](const char* image) {
        return rig.named<QLabel>(image)->pixmap().toImage();
    };
    // Image10 shows 1.jpg while English is on and 0.jpg once it is off.
    EXPECT_EQ(picture("Image10"), rig.pictures.bitmap("1.jpg").toImage());
    QTest::mouseClick(label21, Qt::LeftButton); // English off
    EXPECT_FALSE(p->englishToggle()->isOn());
    EXPECT_FALSE(rig.named<QCheckBox>("Check1")->isChecked());
    EXPECT_EQ(picture("Image10"), rig.pictures.bitmap("0.jpg").toImage());
    EXPECT_FALSE(Ui::shown(p->Label1));
    EXPECT_FALSE(Ui::shown(rig.panels->Picture12));
    EXPECT_TRUE(Ui::shown(p->Label39));
    // "Sentence 1 here." is masked with its digit kept.
    EXPECT_EQ(p->Label39->text(), "________ 1 ____.");
    QTest::mouseClick(p->Command5, Qt::LeftButton); // peek
    EXPECT_TRUE(Ui::shown(p->Label1));
    EXPECT_FALSE(Ui::shown(p->Label39));
    QTest::mouseClick(p->Command5, Qt::LeftButton); // and back
    EXPECT_FALSE(Ui::shown(p->Label1));
    // The peek is on again before the step, so the step itself must restore the mask.
    QTest::mouseClick(p->Command5, Qt::LeftButton);
    rig.session.NextSentence(); // a new sentence is masked again
    EXPECT_FALSE(Ui::shown(p->Label1));
    EXPECT_TRUE(Ui::shown(p->Label39));

    // Turning Chinese off hides Label2 and the note, and shows the Label40 mask.
    QTest::mouseClick(rig.named<QLabel>("Label22"), Qt::LeftButton); // Chinese off
    EXPECT_FALSE(Ui::shown(p->Label2));
    EXPECT_FALSE(Ui::shown(p->Label41));
    EXPECT_TRUE(Ui::shown(p->Label40));
    // With Chinese off, Command36 peeks without a notice; with Chinese on, it only adds a notice
    // that mentions F9.
    p->Command36_Click();
    EXPECT_TRUE(Ui::shown(p->Label2));
    EXPECT_TRUE(Ui::shown(p->Label41));
    EXPECT_EQ(rig.notifier.shown.size(), 1);
    QTest::mouseClick(rig.named<QLabel>("Label22"), Qt::LeftButton); // Chinese on
    p->Command36_Click();
    EXPECT_EQ(rig.notifier.shown.size(), 2);
    EXPECT_TRUE(rig.notifier.shown[1].contains("F9"));
}

TEST_F(NavigationTest, LongTranslationWrapsAndTheNoteFollows) {
    // Sixty copies of one CJK character make the translation wider than Label1.
    const QString chinese = QString(60, QChar(0x4E2D));
    const QString lesson = "*Hi.#" + chinese + "#1#2#a note#*";
    rig.session.beginLesson(lesson, 1);
    const QFontMetrics fm(p->Label2->font());
    // The natural width is converted to twips with a 2-pixel margin. The line count is natural /
    // width + 1, so a width of 1.5 labels gives 2 lines.
    const int natural = twips(fm.horizontalAdvance(chinese) + 2);
    const int lines = natural / Ui::width(p->Label1) + 1;
    ASSERT_GT(lines, 1);
    EXPECT_EQ(Ui::width(p->Label2), Ui::width(p->Label1));
    // The height must be within 15 per line of the line count times the font height.
    EXPECT_NEAR(Ui::height(p->Label2), lines * twips(fm.height()), 15 * lines);
    // The note sits 105 below the bottom of the Chinese label, within 15.
    EXPECT_NEAR(Ui::top(p->Label41), Ui::top(p->Label2) + Ui::height(p->Label2) + 105, 15);
    EXPECT_EQ(rig.panels->Label11->text(), chinese);
    // The compare panel's Chinese line sits at least 195 below its English line.
    EXPECT_GE(Ui::top(rig.panels->Label11),
              Ui::top(rig.panels->Label10) + Ui::height(rig.panels->Label10) + 195);
}

} // namespace
