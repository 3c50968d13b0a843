/*
 * These tests check the row layout that WholeTextRows builds on each load, measured in twips.
 * Every row's English line, Chinese line, bands, number, play icon and underline are placed
 * relative to the row before and to the row 0 template. Wrapped heights come from
 * RowElement::wrappedLineCount, given the wrap width in pixels. The tests also cover a reload
 * replacing the previous rows, and the scroll controls appearing only when the list overflows its
 * viewport.
 */
#include "WholeTextRig.h"

#include <QFontMetrics>
#include <QTextLayout>

namespace {

// No SetUp: each test loads its own lesson, sometimes after resizing Picture2.
struct RowsTest : ::testing::Test {
    WholeTextRig rig;
    WholeTextRows* rows = rig.rows();
};

TEST_F(RowsTest, AWrappedLineIsAsHighAsItsWrappedText) {
    const QFontMetrics fm(rows->font());
    // The wrap width is in twips. twips() and px() convert between twips and pixels.
    const int w = rows->wrapWidth();
    // Nine words of a little more than a third of the wrap width: 3 W of text
    // that needs four lines, since no line can hold three of them with their
    // spaces — one line more than natural width / W + 1.
    QString word = "m";
    while (twips(fm.horizontalAdvance(word + " ")) * 3 <= w + 30)
        word += "m";
    QStringList words;
    for (int k = 0; k < 9; ++k)
        words << word + QString::number(k);
    const QString sentence = words.join(' ') + " so today.";
    // The line count is measured in pixels, so the twip width is converted first.
    const int lines = RowElement::wrappedLineCount(sentence, rows->font(), px(w));
    const int natural = twips(fm.horizontalAdvance(sentence) + 2);
    ASSERT_GT(lines, natural / w + 1) << "the sentence must need the extra line";

    // Lesson records start with * and hold English, Chinese, start and end fields separated by #.
    // Row 2 carries the long sentence; row 1 is a one-line control.
    rig.load("*Short.#短。#1#2##*" + sentence + "#长句。#2#3##*", 2);
    const WholeTextRow& r = rows->row(2);
    // The template row's English height is one line's height.
    const int line = rows->row(0).english.height;
    EXPECT_EQ(r.english.height, lines * line);
    EXPECT_TRUE(r.Label6->wordWrap());

    // The last word is painted inside the element, not below its bottom edge.
    QTextLayout layout(sentence, rows->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int count = 0;
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine(), ++count)
        l.setLineWidth(r.Label6->width());
    layout.endLayout();
    const int lastLine = layout.lineForTextPosition(int(sentence.size()) - 1).lineNumber();
    EXPECT_LE((lastLine + 1) * px(line), r.Label6->height());
    // The Chinese line starts 100 twips below the wrapped English line.
    EXPECT_EQ(r.chinese.top, r.english.top + r.english.height + 100);
}

TEST_F(RowsTest, ALongChineseLineWrapsToItsRealHeightToo) {
    const int w = rows->wrapWidth();
    QString chinese;
    // The phrase repeats until the Chinese is at least 2.5 wrap widths wide, so it needs at least
    // three lines.
    while (twips(QFontMetrics(rows->font()).horizontalAdvance(chinese)) < w * 5 / 2)
        chinese += QString::fromUtf8("今天我们在老磨坊旁边见面，");
    rig.load("*Short.#" + chinese + "#1#2##*", 1);
    const WholeTextRow& r = rows->row(1);
    const int lines = RowElement::wrappedLineCount(chinese, rows->font(), px(w));
    EXPECT_GE(lines, 3);
    // Chinese heights scale like English ones: line count times the template's one-line Chinese
    // height.
    EXPECT_EQ(r.chinese.height, lines * rows->row(0).chinese.height);
}

TEST_F(RowsTest, EachRowFollowsTheRowBeforeIt) {
    rig.load(lessonOf(12), 12);
    ASSERT_EQ(rows->count(), 12);
    const int w = rows->wrapWidth();
    // The wrap width is Picture2's width less 1100 twips.
    EXPECT_EQ(w, Ui::width(rig.panels->Picture2) - 1100);
    for (int i = 1; i <= 12; ++i) {
        const WholeTextRow& r = rows->row(i);
        const WholeTextRow& prev = rows->row(i - 1);
        const WholeTextRow& t = rows->row(0);
        SCOPED_TRACE(i);
        // Label5 holds the raw record. For row 3, the start field is 3 and the end field is 3.5.
        EXPECT_EQ(r.Label5->text(),
                  QString("Sentence %1 here.#句子%1。#%2#%3#note %1#").arg(i).arg(i).arg(i + 0.5));
        EXPECT_EQ(r.Label6->text(), QString("Sentence %1 here.").arg(i));
        EXPECT_EQ(r.Label8->text(), QString("句子%1。").arg(i));
        EXPECT_EQ(r.english.top, prev.chinese.top + prev.chinese.height + 100);
        EXPECT_EQ(r.english.left, t.english.left);
        EXPECT_EQ(r.english.height, t.english.height);
        // Band18 extends 100 twips above the English line and 100 below it.
        EXPECT_EQ(r.band18.top, r.english.top - 100);
        EXPECT_EQ(r.band18.height, r.english.height + 200);
        EXPECT_EQ(r.band18.width, w);
        EXPECT_EQ(r.number.top, r.english.top);
        EXPECT_EQ(r.Label12->text(), QString::number(i) + ".");
        EXPECT_EQ(r.icon.top, r.english.top + 30);
        EXPECT_EQ(r.chinese.top, r.english.top + r.english.height + 100);
        // Band17 starts at the English bottom and covers the Chinese line plus 270 twips.
        EXPECT_EQ(r.band17.top, r.english.top + r.english.height);
        EXPECT_EQ(r.band17.height, r.chinese.height + 270);
        // The underline runs 30 twips below the English bottom, across the English width.
        const int y = r.english.top + r.english.height + 30;
        EXPECT_EQ(r.Line3->y1(), y);
        EXPECT_EQ(r.Line3->y2(), y);
        EXPECT_EQ(r.Line3->x1(), r.english.left);
        EXPECT_EQ(r.Line3->x2(), r.english.left + r.english.width);
        // The widgets sit where the twips say.
        EXPECT_EQ(r.Label6->geometry(), QRect(px(r.english.left), px(r.english.top),
                                              px(r.english.width), px(r.english.height)));
        EXPECT_TRUE(Ui::shown(r.Label6));
        EXPECT_TRUE(Ui::shown(r.Label8));
        EXPECT_TRUE(Ui::shown(r.Image2));
        EXPECT_FALSE(Ui::shown(r.Label5));
        EXPECT_FALSE(Ui::shown(r.Label12));
        EXPECT_FALSE(Ui::shown(r.Line3));
    }
    const WholeTextRow& last = rows->row(12);
    // The list's height ends 130 twips below the last Chinese line.
    EXPECT_EQ(rig.scroll()->listHeight(), last.chinese.top + last.chinese.height + 130);
}

TEST_F(RowsTest, RowTensNumberSitsFurtherLeft) {
    rig.load(lessonOf(11), 11);
    const int templateLeft = rows->row(0).number.left;
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(rows->row(i).number.left, templateLeft) << i;
    // Two-digit numbers sit 135 twips further left than the template; single digits stay at the
    // template's left edge.
    EXPECT_EQ(rows->row(10).number.left, templateLeft - 135);
    EXPECT_EQ(rows->row(11).number.left, templateLeft - 135);
    EXPECT_EQ(rig.element("Label12", 10)->text(), "10.");
    EXPECT_EQ(rig.element("Label12", 7)->text(), "7.");
}

TEST_F(RowsTest, AWrappedRowIsThreeTemplateLinesHigh) {
    // An English line between two and three wrap widths long.
    const QString longLine = QString("word ").repeated(200).trimmed();
    const int natural = twips(QFontMetrics(rows->font()).horizontalAdvance(longLine) + 2);
    const int w = natural * 2 / 5; // natural = 2.5 W
    // Adding 1100 cancels the offset that wrapWidth subtracts from Picture2's width.
    Ui::setWidth(rig.panels->Picture2, w + 1100);
    const int actualW = rows->wrapWidth();
    // After rounding, the real wrap width must still put the natural width between two and three
    // widths.
    ASSERT_GE(natural, 2 * actualW);
    ASSERT_LT(natural, 3 * actualW);
    const QString text = "*Short.#短。#1#2##*" + longLine + "#长句。#2#3##*";
    rig.load(text, 2);
    const WholeTextRow& r = rows->row(2);
    EXPECT_EQ(r.english.height, 3 * rows->row(0).english.height);
    EXPECT_EQ(r.english.width, actualW);
    EXPECT_TRUE(r.Label6->wordWrap());
    EXPECT_EQ(rows->row(1).english.height, rows->row(0).english.height);
    // A short line stays one line high and narrower than the wrap width.
    EXPECT_LT(rows->row(1).english.width, actualW);
    EXPECT_EQ(r.band18.height, r.english.height + 200);
    EXPECT_EQ(r.chinese.top, r.english.top + r.english.height + 100);
}

TEST_F(RowsTest, ALoadRemovesThePreviousLessonsRows) {
    rig.load(lessonOf(30), 30);
    // Loading a 4-sentence lesson after a 30-sentence one must remove rows 5 to 30.
    rig.load(lessonOf(4), 4);
    const char* bases[] = {"Label5",  "Label6",  "Label8", "Label12",
                           "Label17", "Label18", "Line3",  "Image2"};
    for (const char* base : bases) {
        int elements = 0;
        for (QWidget* w : rig.panels->Picture2->findChildren<QWidget*>())
            if (w->objectName().startsWith(QString(base) + "_")) ++elements;
        EXPECT_EQ(elements, 5) << base; // the template and four rows
        EXPECT_NE(rig.named(Ui::arrayName(base, 4)), nullptr) << base;
        EXPECT_EQ(rig.named(Ui::arrayName(base, 5)), nullptr) << base;
    }
    EXPECT_EQ(rows->count(), 4);
}

TEST_F(RowsTest, TheScrollBarShowsOnlyForAListTallerThanItsViewport) {
    // Two rows fit inside the viewport, so all four scroll controls stay hidden.
    rig.load(lessonOf(2), 2);
    EXPECT_LT(rig.scroll()->listHeight(), rig.scroll()->viewportHeight());
    for (const char* name : {"Command32", "Command33", "Image32", "Image33"})
        EXPECT_FALSE(Ui::shown(rig.named(name))) << name;
    // Sixty rows overflow the viewport. The controls then appear, the list starts at the top, and
    // Picture2 is resized to the full list height.
    rig.load(lessonOf(60), 60);
    EXPECT_GT(rig.scroll()->listHeight(), rig.scroll()->viewportHeight());
    for (const char* name : {"Command32", "Command33", "Image32", "Image33"})
        EXPECT_TRUE(Ui::shown(rig.named(name))) << name;
    EXPECT_EQ(rig.scroll()->listTop(), 0);
    EXPECT_EQ(rig.scroll()->thumbTop(), 255);
    EXPECT_EQ(Ui::height(rig.panels->Picture2), rig.scroll()->listHeight());
    EXPECT_EQ(rig.panels->Picture2->height(), px(rig.scroll()->listHeight()));
}

} // namespace
