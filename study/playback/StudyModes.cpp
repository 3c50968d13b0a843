/*
 * Builds the study window's tab bar, the content frame with its title strip, and a table of which
 * panels each mode shows, then keeps them in step with the session. A tab release moves the
 * selection outline and is handed to StudySession::clickTab. The session's modeApplied signal
 * comes back to showMode, which sets the title and hint, runs the table and then picks the focus
 * or the row style. The tab click areas live in tabs_, indexed by tab number k from 1 to 8, so
 * slot 0 stays null.
 */
#include "StudyModes.h"

#include "Design.h"
#include "DrawnToggle.h"
#include "LessonAudioPlayer.h"
#include "Pictures.h"
#include "SentencePlayback.h"
#include "SentencePresenter.h"
#include "StudyPanels.h"
#include "Ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace Design;

namespace {
// Tab positions left to right: click area index, caption label, caption.
struct TabSpec {
    // k is the number given to clickTab and the index into tabs_; it differs from the
    // left-to-right position, so the dictation tab (8) sits in the sixth place.
    int k;
    // Only names the caption label, Label7 plus this index; it is unrelated to k.
    int captionIndex;
    const char* caption;
};
const std::array<TabSpec, 8> kTabs = {{{1, 0, "句子学习"},
                                       {2, 1, "全文浏览"},
                                       {3, 15, "回想中文"},
                                       {4, 16, "回想英文"},
                                       {5, 17, "跟读对比"},
                                       {8, 24, "听写测试"},
                                       {7, 23, "迷你模式"},
                                       {6, 21, "更多软件"}}};

// Outline colours: the darker one for the selected tab, the paler one for the tab under the
// pointer.
const QColor kSelection(46, 110, 122);
const QColor kHover(150, 190, 196);
} // namespace

// Each row pairs a panel with one letter per column, in the column order column() returns rather
// than mode number order. For example, Label39 has 'M' under Sentence, so it shows only while the
// English choice is off, and 'S' under Dictation. A row may hold a null panel, which applyTable
// skips.
void StudyModes::buildTable() {
    const StudyPanels* p = panels_;
    const SentencePresenter* sp = presenter_;
    //                                           1    8    2    3    4    5
    rules_ = {
        {sp->Frame1, {'S', 'S', 'H', 'H', 'H', 'H'}},
        {playbackStrip_, {'S', 'H', 'S', 'H', 'H', 'H'}},
        {p->Frame3, {'H', 'H', 'S', 'H', 'H', 'H'}},
        {speedChoice_, {'S', 'H', 'H', 'H', 'H', 'H'}},
        {sp->Frame5, {'S', 'H', 'H', 'H', 'H', 'H'}},
        {sp->Frame7, {'S', 'H', 'H', 'H', 'H', 'H'}},
        {sp->Frame8, {'S', 'S', 'H', 'H', 'H', 'H'}},
        {sp->englishToggle()->check(), {'S', 'H', 'H', 'H', 'H', 'H'}},
        {sp->chineseToggle()->check(), {'S', 'S', 'H', 'H', 'H', 'H'}},
        {sp->Label1, {'E', 'H', '-', '-', '-', '-'}},
        {sp->Label39, {'M', 'S', '-', '-', '-', '-'}},
        {p->Picture12, {'E', 'H', 'H', 'H', 'H', 'H'}},
        {p->Picture5, {'H', 'H', 'S', 'S', 'S', 'H'}},
        {p->Picture4, {'H', 'H', 'H', 'H', 'H', 'S'}},
        {p->Label13, {'H', 'H', 'H', 'H', 'H', 'S'}},
        {p->Command16, {'H', 'H', 'H', 'S', 'S', 'H'}},
        {p->Frame11, {'H', 'S', 'H', 'H', 'H', 'H'}},
        {p->Frame12, {'H', 'S', 'H', 'H', 'H', 'H'}},
        {p->Frame13, {'H', 'S', 'H', 'H', 'H', 'H'}},
        {p->Frame14, {'H', 'S', 'H', 'H', 'H', 'H'}},
        {p->Frame21, {'H', 'S', 'H', 'H', 'H', 'H'}},
        {content_, {'S', 'S', 'S', 'S', 'S', '-'}},
    };
}

// Maps a mode to its Rule::byMode column; a value outside the enum falls through to column 0, the
// Sentence rules.
int StudyModes::column(StudyMode mode) {
    switch (mode) {
    case StudyMode::Sentence:
        return 0;
    case StudyMode::Dictation:
        return 1;
    case StudyMode::WholeText:
        return 2;
    case StudyMode::RecallChinese:
        return 3;
    case StudyMode::RecallEnglish:
        return 4;
    case StudyMode::Compare:
        return 5;
    }
    return 0;
}

// A value outside the enum gives an empty title.
QString StudyModes::title(StudyMode mode) {
    switch (mode) {
    case StudyMode::Sentence:
        return QString::fromUtf8("句子学习");
    case StudyMode::WholeText:
        return QString::fromUtf8("全文浏览");
    case StudyMode::RecallChinese:
        return QString::fromUtf8("回想中文");
    case StudyMode::RecallEnglish:
        return QString::fromUtf8("回想英文");
    case StudyMode::Compare:
        return QString::fromUtf8("跟读对比");
    case StudyMode::Dictation:
        return QString::fromUtf8("听写测试");
    }
    return {};
}

// Only the two recall modes have a hint; every other mode gets an empty string, which clears the
// hint label in showMode.
QString StudyModes::hint(StudyMode mode) {
    if (mode == StudyMode::RecallChinese)
        return QString::fromUtf8("点击英文句子下方的空行即可显示相对应的中文，按“重置”为恢复。");
    if (mode == StudyMode::RecallEnglish)
        return QString::fromUtf8("点击中文句子上方的空行即可显示相对应的英文，按“重置”为恢复。");
    return {};
}

StudyModes::StudyModes(QWidget* form, StudySession* session, SentencePresenter* presenter,
                       StudyPanels* panels, QWidget* playbackStrip, QWidget* speedChoice)
    : QObject(form), form_(form), session_(session), presenter_(presenter), panels_(panels),
      playbackStrip_(playbackStrip), speedChoice_(speedChoice) {
    // buildTable must run last: its rows read content_ and the presenter's and panels' widgets,
    // which must already exist.
    buildContentFrame(form);
    buildTabs(form);
    buildTable();
    // Only modeApplied drives the display; the other two connections pass the session's requests
    // on unchanged as this object's own signals.
    connect(session_, &StudySession::modeApplied, this, &StudyModes::showMode);
    connect(session_, &StudySession::companionRequested, this, &StudyModes::companionRequested);
    connect(session_, &StudySession::homepageRequested, this, &StudyModes::homepageRequested);
}

void StudyModes::buildContentFrame(QWidget* form) {
    content_ =
        Ui::label(form, "Label7_6", {}, kContentLeft, kContentTop, kContentWidth, kContentHeight);
    content_->setProperty("role", "contentFrame");
    // Lowered below its siblings, so the frame stays behind every panel drawn over it.
    content_->lower();
    strip_ = Ui::label(form, "Label36", {}, kContentLeft + 15, kContentTop + 15, kContentWidth - 30,
                       kStripHeight);
    strip_->setProperty("role", "titleStrip");
    line2_ = new LineWidget(form, "Line2", QColor(128, 128, 128));
    line2_->setLine(kContentLeft, kRuleY, kContentLeft + kContentWidth - 15, kRuleY);
    title_ = Ui::label(form, "Label7_12", title(StudyMode::Sentence), kContentLeft + 180,
                       kContentTop + 15, 1440, kStripHeight);
    title_->setProperty("role", "modeTitle");
    // The content frame is listed in captions_, so captions() returns it along with the tab
    // captions.
    captions_ << content_;
    title_->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    hint_ =
        Ui::label(form, "Label7_13", {}, kContentLeft + 1700, kContentTop + 15, 9000, kStripHeight);
    hint_->setProperty("role", "modeHint");
    hint_->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    // Reads the session's current mode, so session_ must already be set, which the initialiser
    // list does.
    applyStripColours();
}

void StudyModes::buildTabs(QWidget* form) {
    for (int p = 0; p < 8; ++p) {
        const TabSpec& tabSpec = kTabs[p];
        // Positions run by p, the left-to-right slot, while the click area is stored under
        // tabSpec.k.
        const int left = kTabLeft + p * kTabStep;
        auto* picture =
            Ui::label(form, Ui::arrayName("Image1", p), {}, left + 165, kTabTop + 60, 570, 510);
        picture->setAlignment(Qt::AlignCenter);
        picture->setPixmap(Pictures::tabPicture(p, QSize(px(510), px(510))));
        auto* caption =
            Ui::label(form, Ui::arrayName("Label7", tabSpec.captionIndex),
                      QString::fromUtf8(tabSpec.caption), left, kTabTop + 580, kTabWidth, 240);
        caption->setAlignment(Qt::AlignCenter);
        caption->setProperty("role", "tabCaption");
        captions_ << caption;
        auto* area = new ClickLabel(form);
        area->setObjectName(Ui::arrayName("Label14", tabSpec.k));
        area->setCursor(Qt::PointingHandCursor);
        area->setToolTip(QString::fromUtf8(tabSpec.caption));
        Ui::place(area, left, kTabTop, kTabWidth, kTabHeight);
        tabs_[tabSpec.k] = area;
        const int k = tabSpec.k;
        // Only a left-button release selects a tab; other buttons are ignored.
        connect(area, &ClickLabel::released, this, [this, k](Qt::MouseButton b) {
            if (b == Qt::LeftButton) Label14_MouseUp(k);
        });
        connect(area, &ClickLabel::moved, this, [this, k] { Label14_MouseMove(k); });
    }
    // Four lines each for the selection and hover rectangles; the hover set starts hidden until
    // the pointer moves over a tab.
    for (int i = 0; i < 4; ++i) {
        selection_[i] = new LineWidget(form, QString("Line%1").arg(4 + i), kSelection);
        hover_[i] = new LineWidget(form, QString("Line%1").arg(28 + i), kHover);
        hover_[i]->hide();
    }
    // The window opens on tab 1, Sentence, outlined and disabled so it cannot be clicked again
    // while it is selected.
    outline(selection_, tabs_[1]);
    tabs_[1]->setEnabled(false);
}

// Draws a rectangle from four lines along the area's edges, in the order top, left, bottom, right,
// and raises them so the tab picture and the click area do not cover them.
void StudyModes::outline(const std::array<LineWidget*, 4>& lines, const QWidget* area) {
    const int l = Ui::left(area), t = Ui::top(area), w = Ui::width(area), h = Ui::height(area);
    lines[0]->setLine(l, t, l + w, t);         // top
    lines[1]->setLine(l, t, l, t + h);         // left
    lines[2]->setLine(l, t + h, l + w, t + h); // bottom
    lines[3]->setLine(l + w, t, l + w, t + h); // right
    for (auto* line : lines)
        line->raise();
}

void StudyModes::hideHoverLines() {
    for (auto* line : hover_)
        line->hide();
}

void StudyModes::Label14_MouseMove(int k) {
    // Any pointer movement re-enables tab 7, which Label14_MouseUp leaves disabled after a click
    // on it.
    if (!tabs_[7]->isEnabled()) tabs_[7]->setEnabled(true);
    outline(hover_, tabs_[k]);
    for (auto* line : hover_)
        line->show();
}

void StudyModes::Form_MouseMove() {
    if (!tabs_[7]->isEnabled()) tabs_[7]->setEnabled(true);
    hideHoverLines();
}

void StudyModes::Label14_MouseUp(int k) {
    // Numbers outside 1..8 are ignored; tabs_[0] is null and the loop below reads every slot from
    // 1 to 8.
    if (k < 1 || k > 8) return;
    for (int i = 1; i <= 8; ++i)
        tabs_[i]->setEnabled(true);
    tabs_[k]->setEnabled(false);
    hideHoverLines();
    outline(selection_, tabs_[k]);
    // Focus goes to Combo4, the off-screen key sink, before the session handles the click.
    panels_->Combo4->setFocus();
    // clickTab may change the mode, so applyStripColours runs after it to read the new one.
    session_->clickTab(k);
    // The companion tab stays off until the pointer moves again.
    if (k == 7) tabs_[7]->setEnabled(false);
    applyStripColours();
}

void StudyModes::applyStripColours() {
    // The whole-text modes (2, 3, 4) get a lighter rule and strip: RecallChinese gives a rule grey
    // of 148 and a strip of 130, while Sentence gives 128 and 120.
    const bool wholeText = showsRows(session_->mode());
    line2_->setColor(wholeText ? QColor(148, 148, 148) : QColor(128, 128, 128));
    Ui::setBackground(strip_, wholeText ? QColor(130, 130, 130) : QColor(120, 120, 120));
}

void StudyModes::applyTable(StudyMode mode) {
    // english is read once, so every 'E' and 'M' row in this pass uses the same choice; '-' or any
    // other letter leaves the panel as it was.
    const int col = column(mode);
    const bool english = session_->shows(StudySession::Choice::English);
    for (const Rule& rule : rules_) {
        QWidget* w = rule.panel;
        if (!w) continue;
        switch (rule.byMode[col]) {
        case 'S':
            w->show();
            break;
        case 'H':
            w->hide();
            break;
        case 'E':
            w->setVisible(english);
            break;
        case 'M':
            w->setVisible(!english);
            break;
        default:
            break;
        }
    }
}

// Hands the work to the session; this class changes the display only in showMode.
void StudyModes::cc() {
    session_->applyMode();
}

void StudyModes::showMode(StudyMode mode) {
    // The word panel is hidden on every mode change, since no table row covers it.
    panels_->WordPicture->hide();
    title_->setText(title(mode));
    hint_->setText(hint(mode));
    applyTable(mode);
    switch (mode) {
    case StudyMode::Sentence:
        panels_->Text2->setFocus();
        // The note sits beside the translation in Sentence mode and is moved out of sight in
        // Dictation.
        presenter_->showNoteBesideTranslation(true);
        break;
    case StudyMode::Dictation:
        panels_->Text2->setFocus();
        presenter_->showNoteBesideTranslation(false);
        break;
    case StudyMode::WholeText:
    case StudyMode::RecallChinese:
    case StudyMode::RecallEnglish:
        // The whole-text modes leave row styling to whoever handles rowStyleRequested; Compare
        // needs nothing beyond the table.
        emit rowStyleRequested(mode);
        break;
    case StudyMode::Compare:
        break;
    }
}
