/*
 * Shows a clicked word's dictionary entry in a white panel drawn over the given widget: headword,
 * phonetics, a wrapping meaning box and a "<词典>" link that opens the word online. LookUpWord fills
 * the labels, widens the panel for the link, grows it with the meaning and places it beside the
 * pointer, in that order because each step uses sizes set by the one before. openForWord then
 * shows the panel and starts the word's sound. The sound is a recording, a synthesised file or
 * speech requested from a WordSpeech, and pendingSpeech_ lets only the speech of the word still
 * shown play.
 */
#include "WordPanel.h"

#include "Twips.h"
#include "WordPlayer.h"
#include "WordSound.h"
#include "WordSpeech.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

namespace {

constexpr int kHeadwordLeft = 195, kHeadwordTop = 120;
constexpr int kPronLeft = 195, kPronTop = 510;
constexpr int kMeaningLeft = 210, kMeaningTop = 870, kMeaningWidth = 1980, kMeaningHeight = 435;
constexpr int kFrameMargin = 75;      // right of the link to the panel's edge
constexpr int kPointerGap = 230;      // panel corner from the pointer
constexpr int kAbovePointerGap = 210; // when the panel opens above the pointer
constexpr int kPressOffset = 15;      // the link's pressed look
// Keeps the design's space below the meaning box, whatever height the box gets.
constexpr int kBottomMargin = WordPanel::kDesignHeightTwips - kMeaningTop - kMeaningHeight;

QFont font(const QString& family, double points, bool bold = false) {
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace

WordPanel::WordPanel(QWidget* wordPicture, const Dictionary* dictionary, WordPlayer* player,
                     ProgramFolder folder, QObject* parent)
    : QObject(parent), picture_(wordPicture), dictionary_(dictionary), player_(player),
      folder_(std::move(folder)),
      openUrl_([](const QUrl& url) { QDesktopServices::openUrl(url); }) {
    picture_->setAutoFillBackground(true);
    QPalette pal = picture_->palette();
    pal.setColor(QPalette::Window, Qt::white);
    picture_->setPalette(pal);
    picture_->resize(px(kDesignWidthTwips), px(kDesignHeightTwips));

    shape_ = new QFrame(picture_);
    shape_->setObjectName(QStringLiteral("WordShape"));
    shape_->setFrameShape(QFrame::Box);
    shape_->setGeometry(0, 0, picture_->width(), picture_->height());

    english_ = new QLabel(picture_);
    english_->setObjectName(QStringLiteral("WordEnglishTextLabel"));
    english_->setFont(font(QStringLiteral("Times New Roman"), 14.25));
    english_->setTextFormat(Qt::PlainText);
    english_->move(px(kHeadwordLeft), px(kHeadwordTop));

    // The phonetics are stored in IPA; DejaVu Sans carries those symbols.
    pron_ = new QLabel(picture_);
    pron_->setObjectName(QStringLiteral("WordPronTextLabel"));
    pron_->setFont(font(QStringLiteral("DejaVu Sans"), 9.75, true));
    pron_->setTextFormat(Qt::PlainText);
    pron_->move(px(kPronLeft), px(kPronTop));

    // The meaning wraps in a box that grows with it and scrolls beyond a
    // sensible height, so no meaning is cut off.
    meaningBox_ = new QScrollArea(picture_);
    meaningBox_->setObjectName(QStringLiteral("WordChineseTextBox"));
    meaningBox_->setFrameShape(QFrame::NoFrame);
    meaningBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    meaningBox_->setWidgetResizable(true);
    meaningBox_->setAutoFillBackground(false);
    meaningBox_->viewport()->setAutoFillBackground(false);
    meaningBox_->setGeometry(px(kMeaningLeft), px(kMeaningTop), px(kMeaningWidth),
                             px(kMeaningHeight));
    // Made without a parent; setWidget hands it to the scroll area.
    chinese_ = new QLabel;
    chinese_->setObjectName(QStringLiteral("WordChineseTextLabel"));
    chinese_->setFont(font(QStringLiteral("新宋体"), 9));
    chinese_->setTextFormat(Qt::PlainText);
    chinese_->setWordWrap(true);
    chinese_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    meaningBox_->setWidget(chinese_);
    // The box would paint the label grey; the panel's white shows through.
    chinese_->setAutoFillBackground(false);

    link_ = new QLabel(QStringLiteral("<词典>"), picture_);
    link_->setObjectName(QStringLiteral("WebWordFindLabel"));
    link_->setFont(font(QStringLiteral("新宋体"), 9));
    link_->setTextFormat(Qt::PlainText);
    QPalette linkPal = link_->palette();
    linkPal.setColor(QPalette::WindowText, QColor(0, 0, 64));
    link_->setPalette(linkPal);
    link_->setCursor(Qt::PointingHandCursor);
    link_->adjustSize();
    // The filter turns presses and releases on the link into its MouseDown and MouseUp handlers.
    link_->installEventFilter(this);

    picture_->hide();
}

WordPanel::~WordPanel() = default;

void WordPanel::setWordSpeech(WordSpeech* speech) {
    // Dropping the old connection keeps a previous speech object's ready signals from reaching
    // speechReady.
    if (speech_) disconnect(speech_, nullptr, this, nullptr);
    speech_ = speech;
    if (speech_) connect(speech_, &WordSpeech::ready, this, &WordPanel::speechReady);
}

WordSpeech* WordPanel::speech() {
    if (!speech_) {
        // Made on first need when no WordSpeech was handed over; the panel owns it.
        ownSpeech_ = std::make_unique<WordSpeech>(createEspeakSynthesiser());
        setWordSpeech(ownSpeech_.get());
    }
    return speech_;
}

QString WordPanel::onlineDictionaryBase() {
    return QStringLiteral(
        "https://dictionary.cambridge.org/dictionary/english-chinese-simplified/");
}

QUrl WordPanel::onlineDictionaryAddress(const QString& headword) {
    // The word goes in as it stands; only the blank of a phrase cannot.
    QString word = headword;
    // Only blanks are escaped; TolerantMode lets QUrl accept the rest of the word as typed.
    word.replace(QLatin1Char(' '), QStringLiteral("%20"));
    return QUrl(onlineDictionaryBase() + word, QUrl::TolerantMode);
}

void WordPanel::openForWord(const QString& word, const QPoint& globalPos) {
    LookUpWord(word, globalPos);
    picture_->show();
    picture_->raise();
    WordSoundOpen();
}

void WordPanel::LookUpWord(const QString& word, const QPoint& globalPos) {
    // Without a dictionary, the lookup runs against an empty one, so every word comes back not
    // found.
    static const Dictionary empty;
    last_ = ::LookUpWord(dictionary_ ? *dictionary_ : empty, word);
    fill(last_);
    // A miss stops any sound still playing or pending for the previous word.
    if (!last_.found) WordSoundStop();

    // A long headword widens the panel to hold its link; any other word
    // brings it back to the design width.
    const int linkRight = twips(link_->x() + link_->width());
    // If the link ends at 2500 twips, the panel becomes 2575 wide unless the design width is
    // larger.
    const int width = std::max(kDesignWidthTwips, linkRight + kFrameMargin);
    picture_->resize(px(width), picture_->height());
    fitMeaning();
    shape_->setGeometry(0, 0, picture_->width(), picture_->height());
    placeAt(globalPos);
}

void WordPanel::fill(const WordLookup& lookup) {
    english_->setText(lookup.headword);
    english_->adjustSize();
    pron_->setText(lookup.phonetic);
    pron_->adjustSize();
    chinese_->setText(lookup.meaning);
    const int linkLeft = twips(english_->x() + english_->width()) + lookup.linkGapTwips;
    // This value stays in pixels because both heights are widget sizes; it centres the link
    // vertically on the headword.
    const int linkTop = english_->y() + (english_->height() - link_->height()) / 2;
    link_->move(px(linkLeft), linkTop);
}

void WordPanel::fitMeaning() {
    // The box is as tall as the wrapped meaning, at least its design height
    // and at most the limit; the panel grows with it.
    const int needed = chinese_->heightForWidth(px(kMeaningWidth));
    const int box = std::clamp(needed, px(kMeaningHeight), px(kMeaningMaxHeightTwips));
    // The scroll bar appears only when the meaning is taller than the clamped box, and the scroll
    // position is reset so that each word starts at its top.
    meaningBox_->setVerticalScrollBarPolicy(needed > box ? Qt::ScrollBarAsNeeded
                                                         : Qt::ScrollBarAlwaysOff);
    meaningBox_->setGeometry(px(kMeaningLeft), px(kMeaningTop), px(kMeaningWidth), box);
    meaningBox_->verticalScrollBar()->setValue(0);
    // The panel's height follows the box and keeps the design's bottom margin.
    picture_->resize(picture_->width(), px(kMeaningTop) + box + px(kBottomMargin));
}

void WordPanel::placeAt(const QPoint& globalPos) {
    QWidget* window = picture_->parentWidget();
    // A panel without a parent window keeps its position.
    if (!window) return;
    const QPoint pointer = window->mapFromGlobal(globalPos);
    const int x = twips(pointer.x()), y = twips(pointer.y());
    const int w = twips(picture_->width()), h = twips(picture_->height());
    int left = x + kPointerGap;
    // The panel opens right of and below the pointer; if it would cross the window's right edge,
    // its right edge sits at the pointer instead. For example, pointer 5000, panel 2300 and window
    // 6000 give 5230 + 2300 > 6000, so left becomes 2700.
    if (left + w > twips(window->width())) left = x - w;
    int top = y + kPointerGap;
    // Past the window's bottom, the panel opens above, with its bottom 210 twips over the pointer.
    if (top + h > twips(window->height())) top = y - kAbovePointerGap - h;
    picture_->move(px(left), px(top));
}

void WordPanel::WordSoundOpen() {
    pendingSpeech_.clear();
    const WordSound sound = chooseWordSound(folder_, english_->text());
    // No player or an empty recording path means no sound at all.
    if (!player_ || sound.recording.isEmpty()) return;
    // When a recording exists or the synthesised file is already on disk, sound.path() is played
    // at once and no speech is requested.
    if (sound.hasRecording || QFileInfo(sound.synthesised).isFile()) {
        player_->play(sound.path());
        return;
    }
    // Silence the previous word at once; its own speech follows when made.
    player_->play(sound.recording);
    // Remembered so that speechReady plays the file only if no later word, hide or stop has
    // cleared or replaced it meanwhile.
    pendingSpeech_ = sound.synthesised;
    speech()->request(english_->text(), sound.synthesised);
}

void WordPanel::speechReady(const QString& path) {
    // Only the speech of the word the panel still shows is played.
    if (path.isEmpty() || path != pendingSpeech_) return;
    pendingSpeech_.clear();
    if (player_) player_->play(path);
}

void WordPanel::WordSoundStop() {
    // Clearing the pending path keeps a later synthesis result from playing after the stop.
    pendingSpeech_.clear();
    if (player_) player_->stop();
}

void WordPanel::WebWordFindLabel_MouseDown() {
    // The press and release offsets cancel, so the link returns to where fill put it.
    link_->move(link_->pos() + QPoint(px(kPressOffset), px(kPressOffset)));
}

void WordPanel::WebWordFindLabel_MouseUp() {
    link_->move(link_->pos() - QPoint(px(kPressOffset), px(kPressOffset)));
    if (openUrl_) openUrl_(onlineDictionaryAddress(english_->text()));
}

void WordPanel::hidePanel() {
    pendingSpeech_.clear();
    picture_->hide();
}

bool WordPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == link_) {
        if (event->type() == QEvent::MouseButtonPress) {
            WebWordFindLabel_MouseDown();
            // Press and release on the link are consumed; other events and other objects go on to
            // QObject's filter.
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            WebWordFindLabel_MouseUp();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
