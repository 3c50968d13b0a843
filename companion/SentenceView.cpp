/*
 * Keeps the English and Chinese sentence labels on the companion window and works out the window
 * size they need, all in twips. ty stores the texts and runs layout, which measures each line,
 * sets the width and a possible wrap, and then the height. fitSpellingRow adds the spelling
 * input's row below that height. place moves the widgets, and windowSized reports the result.
 * Toggling Chinese, changing the font size and showing the spelling row all update that shared
 * geometry and announce it again.
 */
#include "SentenceView.h"

#include "CompanionSettings.h"
#include "Twips.h"

#include <QFont>
#include <QLabel>
#include <QScreen>
#include <QWidget>

namespace {

// Lists font families in order of preference, so a machine without the first one falls back to the
// next.
QFont englishFont(double points) {
    QFont f;
    f.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")});
    f.setPointSizeF(points);
    return f;
}

QFont chineseFont(double points) {
    QFont f;
    f.setFamilies({QStringLiteral("新宋体"), QStringLiteral("NSimSun"), QStringLiteral("SimSun"),
                   QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")});
    f.setPointSizeF(points);
    return f;
}

} // namespace

SentenceView::SentenceView(QWidget* host) : QObject(host), host_(host) {
    // The lesson-and-sentence tooltip is for a window that stays on top
    // while the learner works elsewhere: it rarely has the keyboard focus,
    // and Qt shows tooltips of inactive windows only when asked to.
    host_->setAttribute(Qt::WA_AlwaysShowToolTips);
    english_ = new QLabel(host);
    english_->setObjectName("EnglishLine");
    english_->setFont(englishFont(englishPoints_));
    english_->setTextFormat(Qt::PlainText);
    chinese_ = new QLabel(host);
    chinese_->setObjectName("ChineseLine");
    chinese_->setFont(chineseFont(chinesePoints_));
    chinese_->setTextFormat(Qt::PlainText);
}

// A set override wins; otherwise it uses the host's screen, and 1024 pixels when there is no
// screen.
int SentenceView::screenWidth() const {
    if (screenWidth_ > 0) return screenWidth_;
    const QScreen* s = host_->screen();
    return s ? twips(s->geometry().width()) : twips(1024);
}

// Changes visibility only; layout re-applies this choice on every presentation.
void SentenceView::setShowEnglish(bool show) {
    showEnglish_ = show;
    english_->setVisible(show);
}

// Moves the English line's top and places the widgets, but does not resize the window.
void SentenceView::setShowChinese(bool show) {
    showChinese_ = show;
    englishTop_ = show ? kEnglishTopWithChinese : kEnglishTopAlone;
    chinese_->setVisible(show);
    place();
    emit chineseShownChanged(show);
}

void SentenceView::setTextColour(quint32 colour) {
    const QColor c(ColourValue::red(colour), ColourValue::green(colour), ColourValue::blue(colour));
    for (QLabel* l : {english_, chinese_}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, c);
        l->setPalette(p);
    }
}

void SentenceView::ty(const QString& english, const QString& chinese, const QString& tooltip) {
    englishText_ = english;
    chineseText_ = chinese;
    tooltip_ = tooltip;
    layout();
}

// The wrap of a previous long sentence is turned off first, so sizeHint measures the whole text on
// one line.
void SentenceView::layout() {
    // Each line sizes itself to its text on one line.
    english_->setWordWrap(false);
    english_->setText(englishText_.trimmed());
    english_->adjustSize();
    chinese_->setText(chineseText_.trimmed());
    chinese_->adjustSize();
    englishWidth_ = twips(english_->sizeHint().width());
    englishHeight_ = twips(english_->sizeHint().height());
    chineseWidth_ = twips(chinese_->sizeHint().width());
    chineseHeight_ = twips(chinese_->sizeHint().height());

    // This also hides an English line that F9 revealed.
    english_->setVisible(showEnglish_);

    // The wider line sets the width, plus a 150-twip margin: English 3000 and Chinese 2000 give
    // 165 + 3000 + 150 = 3315; anything below 2500 becomes 2500.
    windowWidth_ = chineseWidth_ > englishWidth_ ? chineseLeft_ + chineseWidth_ + 150
                                                 : englishLeft_ + englishWidth_ + 150;
    if (windowWidth_ < kMinWindowWidth) windowWidth_ = kMinWindowWidth;

    english_->setToolTip(tooltip_);
    chinese_->setToolTip(tooltip_);

    // On a 15360-twip screen, a too-wide window becomes 15060 twips and the English line wraps at
    // 14910. Its height is doubled for two lines, and the window's left edge is forced to 150. The
    // Chinese line does not wrap.
    wraps_ = windowWidth_ > screenWidth();
    if (wraps_) {
        windowWidth_ = screenWidth() - 300;
        english_->setWordWrap(true);
        englishHeight_ *= 2;
        englishWidth_ = windowWidth_ - 150;
        emit leftEdgeForced(150);
    }

    // With the English line at 405 and 300 high, Chinese starts at 755, and a 240-high Chinese
    // line gives a window 755 + 240 + 110 = 1105 high.
    chineseTop_ = englishTop_ + englishHeight_ + 50;
    if (showChinese_) {
        windowHeight_ = chineseTop_ + chineseHeight_ + 110;
        chinese_->show();
    } else {
        windowHeight_ = englishTop_ + englishHeight_ + 130;
        chinese_->hide();
    }
    fitSpellingRow();
    place();
    emit windowSized(windowWidth_, windowHeight_);
}

// Expects windowHeight_ to hold the lines-only height and records it in linesHeight_. For 1105
// with Chinese shown, the lines end at 995, the input starts at 1085, and the window grows by the
// input's height plus 110.
void SentenceView::fitSpellingRow() {
    linesHeight_ = windowHeight_;
    if (!spelling_ || !spellingShown_) return;
    // Under the lowest shown line, with the window's margin below it.
    const int linesBottom = windowHeight_ - (showChinese_ ? 110 : 130);
    spellingTop_ = linesBottom + 90;
    windowHeight_ = spellingTop_ + twips(spelling_->sizeHint().height()) + 110;
}

void SentenceView::setSpellingShown(bool shown) {
    if (spellingShown_ == shown) return;
    spellingShown_ = shown;
    // Starts again from the lines-only height, so showing and hiding the row never adds it twice.
    windowHeight_ = linesHeight_;
    fitSpellingRow();
    place();
    emit windowSized(windowWidth_, windowHeight_);
}

void SentenceView::place() {
    english_->setGeometry(px(englishLeft_), px(englishTop_), px(englishWidth_), px(englishHeight_));
    chinese_->setGeometry(px(chineseLeft_), px(chineseTop_), px(chineseWidth_), px(chineseHeight_));
    // The input's height stays in pixels from its sizeHint; only its position and width come from
    // twips.
    if (spelling_ && spellingShown_)
        spelling_->setGeometry(px(englishLeft_), px(spellingTop_),
                               px(windowWidth_ - englishLeft_ - 150),
                               spelling_->sizeHint().height());
}

void SentenceView::AR9_Click() {
    // The Chinese line keeps the top of the last presentation; the next one
    // lays both lines out again.
    if (showChinese_) {
        showChinese_ = false;
        englishTop_ = kEnglishTopAlone;
        // The width is unchanged; only the height follows the shown lines.
        windowHeight_ = englishTop_ + englishHeight_ + 130;
        chinese_->hide();
    } else {
        showChinese_ = true;
        englishTop_ = kEnglishTopWithChinese;
        windowHeight_ = chineseTop_ + chineseHeight_ + 110;
        chinese_->show();
    }
    fitSpellingRow();
    place();
    emit chineseShownChanged(showChinese_);
    emit windowSized(windowWidth_, windowHeight_);
}

// Both sizes move together: from 14.25/10.5, three small presses leave Chinese at 1.5, and a
// fourth fails. Nineteen big presses reach 71.25, and the twentieth (74.25) fails.
bool SentenceView::changeFont(double step) {
    const double e = englishPoints_ + step;
    const double c = chinesePoints_ + step;
    if (e <= 0 || c <= 0 || e > kMaxEnglishPoints) return false;
    englishPoints_ = e;
    chinesePoints_ = c;
    english_->setFont(englishFont(e));
    chinese_->setFont(chineseFont(c));
    // After any font change, the Chinese line starts at the English line's left edge.
    chineseLeft_ = englishLeft_;
    layout();
    return true;
}

bool SentenceView::BigFont_Click() {
    return changeFont(kFontStep);
}
bool SentenceView::SmallFont_Click() {
    return changeFont(-kFontStep);
}

// Lasts until the next layout, which applies showEnglish_ again.
void SentenceView::revealEnglish() {
    english_->setVisible(true);
}
