/*
 * Counts passed dictation sentences against the lesson's sentence count and shows them as done "/"
 * total labels plus a bar sliding inside a white frame. Controls the window hands over are
 * adopted; the rest are made in the frame, or in an owned holder when there is no frame. Every
 * change of the count ends in redraw, which lines the labels up after the done label and moves the
 * bar. setSentenceCount and Command24_Click both reset the count first, and Command24_Click emits
 * its request only after that reset.
 */
#include "DictationProgress.h"

#include "Numbers.h"
#include "Twips.h"

#include <QLabel>
#include <QWidget>

namespace {
QLabel* makeLabel(const QString& text, const QString& name, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->adjustSize();
    return l;
}

void fill(QWidget* w, const QColor& c) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
}
} // namespace

DictationProgress::DictationProgress(QWidget* frame21, QObject* parent)
    : DictationProgress(Widgets{frame21}, parent) {}

DictationProgress::DictationProgress(const Widgets& given, QObject* parent) : QObject(parent) {
    QWidget* frame = given.frame21;
    // With no frame, the made controls go into a parentless holder_, and the destructor deletes
    // them with it.
    if (!frame) frame = holder_ = new QWidget;
    // The window's own controls are used when it handed them over.
    label33_ = given.label33;
    if (!label33_) {
        label33_ = makeLabel(QStringLiteral("0"), QStringLiteral("Label33"), frame);
        auto* caption = makeLabel(QStringLiteral("听写进度："), QStringLiteral("Label35"), frame);
        caption->move(0, 0);
        label33_->move(caption->x() + caption->width(), 0);
    }
    auto label = [&](QLabel* handed, const char* name, const char* text) {
        return handed ? handed : makeLabel(QLatin1String(text), QLatin1String(name), frame);
    };
    slash_ = label(given.label7_36, "Label7_36", "/");
    label34_ = label(given.label34, "Label34", "0");
    label32_ = label(given.label32, "Label32", "0");
    // The ratio label is kept current by redraw but is never shown.
    label32_->hide();

    picture9_ = given.picture9;
    if (!picture9_) {
        picture9_ = new QWidget(frame);
        picture9_->setObjectName(QStringLiteral("Picture9"));
        fill(picture9_, Qt::white);
        picture9_->setGeometry(0, label33_->y() + label33_->height() + 4, px(kBarFrameWidthTwips),
                               px(195));
    }
    picture10_ = given.picture10;
    if (!picture10_) {
        picture10_ = new QWidget(picture9_);
        picture10_->setObjectName(QStringLiteral("Picture10"));
        fill(picture10_, QColor(0, 0, 192));
        // The bar starts wholly left of its frame; as the frame's child it is clipped there, so
        // only the part inside the frame shows.
        picture10_->setGeometry(-px(kBarWidthTwips), 0, px(kBarWidthTwips), picture9_->height());
    }
    redraw();
}

DictationProgress::~DictationProgress() {
    delete holder_;
}

double DictationProgress::ratio() const {
    // A lesson without sentences has no ratio; its bar stays empty.
    return total_ > 0 ? done_ / double(total_) : 0.0;
}

void DictationProgress::setSentenceCount(int sentenceCount) {
    total_ = sentenceCount;
    label34_->setText(QString::number(sentenceCount));
    label34_->adjustSize();
    resetProgress();
}

void DictationProgress::resetProgress() {
    done_ = 0;
    redraw();
}

void DictationProgress::MarkSentencePassed() {
    ++done_;
    redraw();
}

void DictationProgress::Command24_Click() {
    resetProgress();
    emit firstSentenceRequested();
}

void DictationProgress::redraw() {
    label33_->setText(QString::number(done_));
    label33_->adjustSize();
    slash_->move(label33_->x() + label33_->width() + px(kLabelGapTwips), label33_->y());
    label34_->move(slash_->x() + slash_->width() + px(kLabelGapTwips), label33_->y());
    const double ratio = this->ratio();
    label32_->setText(plainDecimal(ratio));
    // Computed in twips so that the bar's right edge lands at ratio of the frame width. With the
    // made frame of about 1650 twips, the 2685-twip bar and ratio 0.5, left is 825 - 2685 = -1860,
    // so the bar ends halfway across. At ratio 0 it ends at the frame's left edge and nothing
    // shows.
    const int left = int(twips(picture9_->width()) * ratio) - twips(picture10_->width());
    picture10_->move(px(left), 0);
}
