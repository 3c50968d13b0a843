/*
 * Creates every study panel on the form in design units: the typing band, the whole-text viewport
 * with its toolbar, the compare panel, the dictation rows and counters, and the results box. The
 * constructor only builds. Apart from the typing band and the off-screen key sink, the panels
 * start hidden, and other classes such as StudyModes show them later through the public pointers
 * kept here. The typing band and the dictation shortcut line both take their positions from
 * bands(kClientHeight, kRuleY), so they move together when those constants change.
 */
#include "StudyPanels.h"

#include "Design.h"
#include "DrawnToggle.h"
#include "Numbers.h"
#include "Pictures.h"
#include "Ui.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Design;

namespace {
// Makes a named push button and places it with Ui::place, so its sizes are in the same design
// units as the rest of the form.
QPushButton* button(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                    int width, int height) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    Ui::place(b, left, top, width, height);
    return b;
}
} // namespace

StudyPanels::StudyPanels(QWidget* form, Pictures* pictures) : QObject(form) {
    buildInputBand(form);
    buildWholeText(form, pictures);
    buildCompare(form, pictures);
    buildDictation(form);
    buildResults(form);
}

void StudyPanels::buildInputBand(QWidget* form) {
    // bands gives the three band tops, their common height and the unit U; the typing field fills
    // the third band.
    const Bands b = bands(kClientHeight, kRuleY);
    Shape3 = Ui::frame(form, "Shape3", kBandLeft, b.top3, kBandWidth, b.height);
    Shape3->setProperty("role", "band");
    // The caption row sits 0.3 U below the bottom of the second band; Frame14 in buildDictation
    // uses the same formula, so the shortcut line lines up with it.
    const int captionTop = int(b.top2 + b.height + 0.3 * b.U);
    Image18 = Ui::label(form, "Image18", {}, kBandLeft, captionTop, 240, 240);
    Image18->setPixmap(Pictures::typingIcon(QSize(px(240), px(240))));
    Label26 = Ui::label(form, "Label26", {}, kBandLeft + 270, captionTop - 45, 15, 15);
    Label7_2 = Ui::label(form, "Label7_2", QString::fromUtf8("请在此拼写，按回车键检查："),
                         kBandLeft + 300, captionTop, 4200, 255);
    Text2 = new QPlainTextEdit(form);
    Text2->setObjectName("Text2");
    // Tab moves the focus on instead of putting a tab character into the typed answer.
    Text2->setTabChangesFocus(true);
    // Inset 150 on each side, 60 from the band's top and 30 from its bottom.
    Ui::place(Text2, kBandLeft + 150, b.top3 + 60, kBandWidth - 300, b.height - 90);

    // The word strip lies over the English band; its words come later.
    Picture12 =
        Ui::frame(form, "Picture12", kBandLeft + 15, b.top1 + 15, kBandWidth - 30, b.height - 30);
    // Mouse events pass through the strip to the widgets beneath it.
    Picture12->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A left edge of -3890 with a width of 3600 puts the tip wholly left of Picture12, so it
    // starts out of sight.
    Picture14 = Ui::frame(Picture12, "Picture14", -3890, 600, 3600, 330);
    Picture14->setProperty("role", "tip");
    auto* tip = Ui::label(Picture14, "Label37", QString::fromUtf8("点击句中单词可以查词并朗读"), 90,
                          0, 3510, 330);
    tip->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    WordPicture = Ui::frame(form, "WordPicture", 6000, 3000, 2295, 1350);
    WordPicture->setProperty("role", "wordPanel");
    WordPicture->hide();
}

void StudyPanels::buildWholeText(QWidget* form, Pictures* pictures) {
    const int vw = kContentWidth - 30, vh = kContentHeight - 515;
    Picture5 = Ui::frame(form, "Picture5", kContentLeft + 15, kRuleY + 15, vw, vh);
    Picture5->setProperty("role", "viewport");
    // Picture2 leaves a 280-wide column at the right for the scroll controls.
    Picture2 = Ui::frame(Picture5, "Picture2", 0, 0, vw - 280, vh);
    Command32 = button(Picture5, "Command32", QString::fromUtf8("\u25B4"), vw - 255, 0, 255, 255);
    Command33 =
        button(Picture5, "Command33", QString::fromUtf8("\u25BE"), vw - 255, vh - 255, 255, 255);
    // Image32 spans the gap between the two 255-high buttons, vh - 510 high; Image33, 600 high,
    // starts at the top of that gap.
    Image32 = Ui::label(Picture5, "Image32", {}, vw - 270, 255, 270, vh - 510);
    Image33 = Ui::label(Picture5, "Image33", {}, vw - 255, 255, 255, 600);
    // All four scroll pieces start hidden.
    for (QWidget* w : {static_cast<QWidget*>(Command32), static_cast<QWidget*>(Command33),
                       static_cast<QWidget*>(Image32), static_cast<QWidget*>(Image33)})
        w->hide();
    Picture11 = Ui::frame(Picture5, "Picture11", 600, 300, 2700, 330);
    Ui::label(Picture11, "Label38", QString::fromUtf8("双击英文句子查看译文"), 90, 0, 2610, 330);
    Picture11->hide();
    Picture5->hide();

    // The key sink sits out of sight but can take the focus.
    Combo4 = new QComboBox(form);
    Combo4->setObjectName("Combo4");
    Ui::place(Combo4, -3000, -3000, 1200, 300);

    Frame3 = Ui::frame(form, "Frame3", kContentLeft + 1700, kContentTop + 60, 6900, 330);
    Command34 = button(Frame3, "Command34", QString::fromUtf8(" 隐藏中文(&C)"), 0, 0, 1320, 330);
    wholeTextChinese = new DrawnToggle(Frame3, Frame3,
                                       {"Check3", QString::fromUtf8("显示中文"), "Label23",
                                        QString::fromUtf8("    显示中文"), "Image12", "a1.jpg"},
                                       pictures, true);
    wholeTextChinese->place(1440, 0, 1260, 330);
    wholeTextEnglish = new DrawnToggle(Frame3, Frame3,
                                       {"Check5", QString::fromUtf8("显示英文"), "Label31",
                                        QString::fromUtf8("    显示英文"), "Image27", "a1.jpg"},
                                       pictures, true);
    wholeTextEnglish->place(2760, 0, 1260, 330);
    Command6 = button(Frame3, "Command6", QString::fromUtf8(" 全文朗读(&R)"), 4140, 0, 1320, 330);
    Command7 = button(Frame3, "Command7", QString::fromUtf8(" 暂停朗读(&P)"), 5520, 0, 1320, 330);
    Command7->setEnabled(false);
    Frame3->hide();
    Command16 = button(form, "Command16", QString::fromUtf8(" 重置(&R)"),
                       kContentLeft + kContentWidth - 185 - 1080, kContentTop + 60, 1080, 330);
    Command16->hide();
}

void StudyPanels::buildCompare(QWidget* form, Pictures* pictures) {
    // Under the title strip, which shows the mode's title "跟读对比" as every
    // mode shows its own; the panel keeps its bottom edge.
    const int top = kRuleY + 15;
    // ph runs from top down to 30 above the content frame's bottom.
    const int pw = kContentWidth - 30, ph = kContentTop + kContentHeight - 30 - top;
    Picture4 = Ui::frame(form, "Picture4", kContentLeft + 15, top, pw, ph);
    Picture4->setProperty("role", "comparePanel");
    Label7_11 = Ui::label(Picture4, "Label7_11", {}, 120, 120, pw - 250, 3300);
    Label7_11->setProperty("role", "panelFrame");
    Label10 = Ui::autoLabel(Picture4, "Label10", {}, 420, 420);
    Label10->setProperty("role", "compareEnglish");
    Label11 = Ui::autoLabel(Picture4, "Label11", {}, 420, 1200);
    Label11->setProperty("role", "compareChinese");
    compareChinese = new DrawnToggle(Picture4, Picture4,
                                     {"Check4", QString::fromUtf8("句子中文提示"), "Label24",
                                      QString::fromUtf8("    句子中文提示"), "Image13", "1.jpg"},
                                     pictures, false);
    // The toggle sits 150 below the frame label, which runs 3300 high from y 120.
    compareChinese->place(120, 120 + 3300 + 150, 1800, 300);
    Label11->setVisible(false);
    // The two lists are paired by index and must stay the same length; the loop counts names.
    const QStringList names = {"Command8",  "Command9",  "Command10", "Command11",
                               "Command12", "Command13", "Command14", "Command15"};
    const QStringList captions = {QString::fromUtf8("录音"),     QString::fromUtf8("循环对比"),
                                  QString::fromUtf8("停止"),     QString::fromUtf8("标准发音"),
                                  QString::fromUtf8("您的发音"), QString::fromUtf8("上一句"),
                                  QString::fromUtf8("下一句"),   QString::fromUtf8("首句")};
    QList<QPushButton*> buttons;
    for (int i = 0; i < names.size(); ++i)
        buttons << button(Picture4, names[i], captions[i], 120 + i * 1230, 4200, 1140, 390);
    // Indices 1, 2 and 4 are Command9, Command10 and Command12; with Command13 below, four of the
    // eight buttons start disabled.
    buttons[1]->setEnabled(false);
    buttons[2]->setEnabled(false);
    buttons[4]->setEnabled(false);
    Command8 = buttons[0];
    Command9 = buttons[1];
    Command10 = buttons[2];
    Command11 = buttons[3];
    Command12 = buttons[4];
    Command13 = buttons[5];
    Command14 = buttons[6];
    Command15 = buttons[7];
    Command13->setEnabled(false);
    Picture4->hide();
    // Placed on the form rather than in Picture4, 800 above the client bottom, and hidden on its
    // own.
    Label13 = Ui::autoLabel(form, "Label13", QString::fromUtf8("录音音量调节>>"),
                            kContentLeft + 300, kClientHeight - 800);
    Label13->hide();
}

void StudyPanels::buildDictation(QWidget* form) {
    const int rowTop = kBottomRowTop, h = kBottomRowHeight;
    Frame11 = Ui::frame(form, "Frame11", kBandLeft, rowTop, 6600, h);
    int left = 0;
    // Each call places a 1200-wide button at left and then moves left on by 1290, so the call
    // order sets the layout: Command25 comes before Command24. The five buttons end at 6360,
    // inside the 6600-wide frame.
    auto rowButton = [&](const char* name, const char* caption) {
        QPushButton* b = button(Frame11, name, QString::fromUtf8(caption), left, 0, 1200, h);
        left += 1290;
        return b;
    };
    Command22 = rowButton("Command22", "复读(&R)");
    Command23 = rowButton("Command23", "提示(&H)");
    Command25 = rowButton("Command25", "重做(&N)");
    Command24 = rowButton("Command24", "首句(&F)");
    Command28 = rowButton("Command28", "成绩(&G)");

    Frame12 = Ui::frame(form, "Frame12", kClientWidth - 3300 - 250, rowTop, 3300, h);
    // Each counter is a 600-wide caption named name + "Caption", followed by a 450-wide value
    // label that starts at "0"; the three counters start 1100 apart.
    auto counter = [&](const QString& caption, const QString& name, int left) {
        Ui::label(Frame12, name + "Caption", caption, left, 0, 600, h)
            ->setAlignment(Qt::AlignVCenter);
        auto* l = Ui::label(Frame12, name, "0", left + 600, 0, 450, h);
        l->setAlignment(Qt::AlignVCenter);
        return l;
    };
    Label27 = counter(QString::fromUtf8("提示："), "Label27", 0);
    Label28 = counter(QString::fromUtf8("错误："), "Label28", 1100);
    Label29 = counter(QString::fromUtf8("复读："), "Label29", 2200);
    // Label30 here and Label32 below are hidden 10-square labels that carry a value without
    // showing it.
    Label30 = Ui::label(Frame12, "Label30", "100", 0, 0, 10, 10);
    Label30->hide();

    // Frame21 sits 3600 left of Frame12 and 90 higher.
    Frame21 = Ui::frame(form, "Frame21", kClientWidth - 3300 - 250 - 3600, rowTop - 90, 3480, h);
    Ui::autoLabel(Frame21, "Label35", QString::fromUtf8("听写进度："), 0, 60);
    Label33 = Ui::autoLabel(Frame21, "Label33", "0", 1050, 60);
    Label7_36 = Ui::autoLabel(Frame21, "Label7_36", "/", 1200, 60);
    Label34 = Ui::autoLabel(Frame21, "Label34", "0", 1350, 60);
    Label32 = Ui::label(Frame21, "Label32", "0", 0, 0, 10, 10);
    Label32->hide();
    Picture9 = Ui::frame(Frame21, "Picture9", 1800, 90, 1650, 180);
    Picture9->setProperty("role", "progressFrame");
    // Picture10's width equals its negative offset, so its right edge is at 0; it starts wholly
    // left of Picture9's visible area and none of its blue shows.
    Picture10 = Ui::frame(Picture9, "Picture10", -2685, 0, 2685, 180);
    Ui::setBackground(Picture10, QColor(0, 0, 192));

    Frame13 = Ui::frame(form, "Frame13", kClientWidth - 2700 - 400, kContentTop + 60, 2700, 330);
    Ui::label(Frame13, "Label42", QString::fromUtf8("过关分数："), 0, 0, 1050, 330)
        ->setAlignment(Qt::AlignVCenter | Qt::AlignRight);
    Combo5 = new QComboBox(Frame13);
    Combo5->setObjectName("Combo5");
    Combo5->setEditable(true);
    // Scores typed into the box are not added to the list.
    Combo5->setInsertPolicy(QComboBox::NoInsert);
    Combo5->addItems({"60", "70", "80", "90", "100"});
    Combo5->setEditText("60");
    // The stylesheet hides the combo's own arrow; Command29 below takes its place and opens the
    // popup, and it takes no focus, so clicking it leaves the focus where it was.
    Combo5->setStyleSheet("QComboBox::drop-down { width: 0px; border: 0px; }");
    Ui::place(Combo5, 1080, 15, 720, 300);
    auto* arrow = button(Frame13, "Command29", QString::fromUtf8("\u25BE"), 1800, 15, 240, 300);
    arrow->setFocusPolicy(Qt::NoFocus);
    connect(arrow, &QPushButton::clicked, Combo5, &QComboBox::showPopup);
    Ui::label(Frame13, "Label43", QString::fromUtf8("分"), 2100, 0, 450, 330)
        ->setAlignment(Qt::AlignVCenter);

    const Bands b = bands(kClientHeight, kRuleY);
    // Right-aligned in the typing band, on the caption row computed the same way as in
    // buildInputBand.
    Frame14 = Ui::frame(form, "Frame14", kBandLeft + kBandWidth - 4500,
                        int(b.top2 + b.height + 0.3 * b.U), 4500, 255);
    Ui::label(Frame14, "Label44", QString::fromUtf8("·快捷键：F7复读，F8提示，F12重做"), 0, 0, 4500,
              255)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // All dictation parts start hidden; the mode table in StudyModes marks these five frames 'S'
    // only under Dictation.
    for (QWidget* w : {Frame11, Frame12, Frame13, Frame14, Frame21})
        w->hide();
}

void StudyPanels::buildResults(QWidget* form) {
    const int w = 4800, h = 5700;
    // Centred on the client area: on each side the margin is (kClientWidth - 4800) / 2 across and
    // (kClientHeight - 5700) / 2 down.
    Picture8 = Ui::frame(form, "Picture8", (kClientWidth - w) / 2, (kClientHeight - h) / 2, w, h);
    Picture8->setProperty("role", "resultsPanel");
    Ui::label(Picture8, "Label45", QString::fromUtf8("本册听写成绩"), 240, 150, 3000, 360);
    List2 = new QListWidget(Picture8);
    List2->setObjectName("List2");
    // The list leaves 1900 of the box's height for the title above it and the legend and buttons
    // below it.
    Ui::place(List2, 240, 600, w - 480, h - 1900);
    auto* legend = Ui::label(Picture8, "Label46",
                             QString::fromUtf8("带☆号的为未过关课程，带★号的为已过关课程。"), 240,
                             h - 1200, w - 480, 480);
    legend->setWordWrap(true);
    // Clear and Close share the bottom row, their left edges 1200 apart; the × button sits in the
    // top right corner.
    Command26 =
        button(Picture8, "Command26", QString::fromUtf8("清除"), w - 2760, h - 600, 1080, 390);
    Command27 =
        button(Picture8, "Command27", QString::fromUtf8("关闭"), w - 1560, h - 600, 1080, 390);
    Command17_3 = button(Picture8, "Command17_3", QString::fromUtf8("×"), w - 420, 60, 300, 300);
    Picture8->hide();
}
