/*
 * A frameless, always-on-top window that shows one sentence at a time and wires a SentencePlayer,
 * SentenceView, TitleStrip, CompanionMenu, SpellingCheck and InterfaceSounds together through
 * signals. startUp reads the settings record into the view, the player and course_, which the
 * player is given at construction. If the stored book has no lessons, it picks one that has
 * content, then shows the window and loads the lesson. closeEvent stops the player's timers and
 * writes the record back once. The accessors and setters at the end read and change the book,
 * range, repeat, pause and colours.
 */
#include "CompanionWindow.h"

#include "BookCatalogue.h"
#include "CompanionMenu.h"
#include "CompanionNotices.h"
#include "InterfaceSounds.h"
#include "Mixer.h"
#include "Numbers.h"
#include "SentencePlayer.h"
#include "SentenceView.h"
#include "SpellingCheck.h"
#include "TextFileStore.h"
#include "TitleStrip.h"
#include "Twips.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <algorithm>

namespace {

// Reads the leading number and writes it again as decimal text, so any text after the number is
// dropped.
QString asNumberText(const QString& field) {
    return plainDecimal(leadingNumber(field));
}

} // namespace

CompanionWindow::CompanionWindow(ProgramFolder folder, AudioEngine* lessonEngine,
                                 AudioEngine* soundEngine, CompanionNotices* notifier,
                                 QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      folder_(std::move(folder)) {
    setObjectName("vocadesk");
    setWindowTitle(QStringLiteral("Parlodesk"));
    setFocusPolicy(Qt::StrongFocus);
    // Without a notifier from the caller, the window makes its own, parented to itself.
    notifier_ = notifier ? notifier : new CompanionNotices(this);
    // course_ is still empty here; startUp fills it later, before the first loadlesson.
    player_ = new SentencePlayer(folder_, course_, lessonEngine, this);
    view_ = new SentenceView(this);
    strip_ = new TitleStrip(this);
    menu_ = new CompanionMenu(this);
    spelling_ = new SpellingCheck(this);
    sounds_ = new InterfaceSounds(soundEngine, this);
    setBackgroundColour(background_);
    resize(px(SentenceView::kMinWindowWidth), px(900));
    strip_->setWindowWidth(SentenceView::kMinWindowWidth);
    wire();
}

CompanionWindow::~CompanionWindow() = default;

void CompanionWindow::setSoundOutput(Mixer* output) {
    output->startAfterShown(this);
    // The sound goes on into a clock without a device; the learner is told
    // once, in a box that keeps the menu usable.
    connect(output, &Mixer::outputUnavailable, notifier_,
            [this] { notifier_->inform(Mixer::unavailableTitle(), Mixer::unavailableText()); });
}

void CompanionWindow::wire() {
    connect(player_, &SentencePlayer::presented, this, &CompanionWindow::present);
    connect(player_, &SentencePlayer::navigationChanged, menu_, &CompanionMenu::setNavigation);
    connect(player_, &SentencePlayer::pauseCaptionChanged, menu_, &CompanionMenu::setPauseCaption);
    connect(player_, &SentencePlayer::notice, notifier_, &CompanionNotices::inform);

    // The view reports sizes in its own units, which px converts for resize, while the title strip
    // takes the unconverted width.
    connect(view_, &SentenceView::windowSized, this, [this](int w, int h) {
        resize(px(w), px(h));
        strip_->setWindowWidth(w);
    });
    connect(view_, &SentenceView::leftEdgeForced, this, [this](int left) { move(px(left), y()); });
    connect(view_, &SentenceView::chineseShownChanged, menu_, &CompanionMenu::setChineseChecked);

    connect(strip_, &TitleStrip::closeClicked, this, &QWidget::close);
    connect(strip_, &TitleStrip::minimiseClicked, this, &QWidget::showMinimized);

    // The menu's actions map straight onto player, view and window slots; AR4 closes the window,
    // which runs closeEvent.
    connect(menu_->AR2, &QAction::triggered, player_, &SentencePlayer::PrevSentence);
    connect(menu_->AR3, &QAction::triggered, player_, &SentencePlayer::NextSentence);
    connect(menu_->AR6, &QAction::triggered, player_, &SentencePlayer::PlaySentence);
    connect(menu_->AR10, &QAction::triggered, player_, &SentencePlayer::AR10_Click);
    connect(menu_->AR9, &QAction::triggered, view_, &SentenceView::AR9_Click);
    connect(menu_->AR5, &QAction::triggered, this, &CompanionWindow::AR5_Click);
    connect(menu_->BigFont, &QAction::triggered, view_, &SentenceView::BigFont_Click);
    connect(menu_->SmallFont, &QAction::triggered, view_, &SentenceView::SmallFont_Click);
    connect(menu_->AR4, &QAction::triggered, this, &QWidget::close);
    connect(menu_, &CompanionMenu::speedChosen, player_, &SentencePlayer::setSlow);
    connect(menu_, &CompanionMenu::closed, strip_, &TitleStrip::resetDrag);

    connect(spelling_, &SpellingCheck::message, notifier_, &CompanionNotices::inform);
    connect(spelling_, &SpellingCheck::revealEnglish, view_, &SentenceView::revealEnglish);
    connect(spelling_, &SpellingCheck::sound, this,
            [this](const QString& name) { sounds_->play(folder_.interfaceSoundPath(name)); });
    connect(spelling_, &SpellingCheck::passed, this, &CompanionWindow::spellingPassed);
    view_->setSpellingInput(spelling_->input());
    connect(spelling_, &SpellingCheck::shownChanged, view_, &SentenceView::setSpellingShown);

    // Filtering the window and the spelling input lets handleKey take the navigation keys even
    // while the input has the focus.
    installEventFilter(this);
    spelling_->input()->installEventFilter(this);
}

void CompanionWindow::chooseStartUpBook(bool settingsMissing) {
    // Does nothing when the loaded book has lessons.
    if (course_.hasLessons()) return;
    const QString found = CompanionCourse::firstBookWithContent(folder_);
    if (found.isEmpty()) {
        startUpChoice_ = QStringLiteral("no book with content");
        return;
    }
    // A damaged settings file that lost its book name still knows where the
    // learner was; a stored book without lessons says nothing about another.
    const bool keepPlace = course_.book.isEmpty();
    const int lesson = course_.currentLesson;
    const int start = course_.HN;
    const QString end = course_.EndLesson;
    course_.loadBook(folder_, found);
    const int count = int(course_.titles.size());
    // The place is kept only when no book name was stored. For example, a stored HN of 7 survives
    // in a found book of 10 titles but becomes 0 in one of 5.
    course_.currentLesson = keepPlace ? lesson : 0;
    course_.HN = keepPlace && start < count ? start : 0;
    // An end lesson missing from the found book's list becomes that book's last title.
    course_.EndLesson = keepPlace && course_.titles.contains(end) ? end : course_.titles.last();
    startUpChoice_ = found + QStringLiteral(", lesson 1 (") +
                     (settingsMissing ? QStringLiteral("no settings file")
                                      : QStringLiteral("stored book has no lessons")) +
                     QLatin1Char(')');
}

void CompanionWindow::startUp() {
    // Until the settings are read: the lavender default, top left.
    setBackgroundColour(CompanionSettings::kLavender);
    move(px(kLeft), px(kTop));

    // A missing file and the fields a damaged one lacks take the same
    // readable choices; the book and range are then chosen from the content.
    const auto text = TextFileStore::Load(folder_.companionSettingsPath());
    // A missing file gives default settings, and chooseStartUpBook is told the file was missing.
    const CompanionSettings s = text ? CompanionSettings::parse(*text) : CompanionSettings{};

    setBackgroundColour(s.background);
    text_ = s.textColour;
    view_->setTextColour(s.textColour);

    view_->setShowEnglish(s.showEnglish);
    view_->setShowChinese(s.showChinese);

    // The study values are normalised before use, while the browse values are kept as read so they
    // are written back unchanged.
    player_->ReadTimesStudy = asNumberText(s.readTimesStudy);
    player_->PauseSecsStudy = asNumberText(s.pauseSecsStudy);
    player_->settime(player_->PauseSecsStudy);
    readTimesBrowse_ = s.readTimesBrowse;
    pauseSecsBrowse_ = s.pauseSecsBrowse;

    course_.loadBook(folder_, s.book);
    course_.currentLesson = s.currentLesson;
    course_.HN = s.hn;
    course_.EndLesson = s.endLesson;
    // currentLesson is range-checked only after this, so it also covers a place kept by
    // chooseStartUpBook.
    chooseStartUpBook(!text.has_value());
    // A position past the list's end (the list was shortened) starts at the top.
    if (course_.currentLesson >= course_.titles.size()) course_.currentLesson = 0;
    // Without a readable end lesson the range runs to the book's end.
    if (course_.EndLesson.isEmpty() && course_.hasLessons())
        course_.EndLesson = course_.titles.last();

    // Speed is not part of the record, so every start is at normal speed.
    menu_->SlowPlay->setChecked(false);
    menu_->NormalPlay->setChecked(true);

    show();
    player_->loadlesson();
}

CompanionSettings CompanionWindow::currentSettings() const {
    CompanionSettings s;
    s.currentLesson = course_.currentLesson;
    s.showEnglish = view_->ShowEnglish();
    s.showChinese = view_->ShowChinese();
    s.readTimesStudy = player_->ReadTimesStudy;
    s.pauseSecsStudy = player_->PauseSecsStudy;
    s.readTimesBrowse = readTimesBrowse_;
    s.pauseSecsBrowse = pauseSecsBrowse_;
    s.endLesson = course_.EndLesson;
    s.hn = course_.HN;
    s.book = course_.book;
    s.background = background_;
    s.textColour = text_;
    return s;
}

void CompanionWindow::closeEvent(QCloseEvent* event) {
    // saved_ makes the save and shutDown happen once, however many times the window is asked to
    // close. The timers stop first so they cannot fire after the record is written.
    if (!saved_) {
        saved_ = true;
        player_->endWatchTimer().stop();
        player_->pauseTimer().stop();
        player_->reloadTimer().stop();
        TextFileStore::Save(folder_.companionSettingsPath(), currentSettings().toText());
        if (dialog_) dialog_->close();
        emit shutDown();
    }
    event->accept();
}

void CompanionWindow::present() {
    const Sentence* s = player_->current();
    // With no current sentence, the player's problem text takes the English line, and neither a
    // Chinese line nor a tooltip is shown.
    const QString english = s ? s->English : player_->problem();
    const QString chinese = s ? s->Chinese : QString();
    // The spelling check is reset and given the new English line for each presented sentence.
    spelling_->clear();
    spelling_->setSentence(english);
    view_->ty(english, chinese, s ? player_->tooltip() : QString());
}

void CompanionWindow::setBackgroundColour(quint32 colour) {
    background_ = colour;
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(ColourValue::red(colour), ColourValue::green(colour),
                                        ColourValue::blue(colour)));
    setPalette(p);
    // Without this, the palette's Window colour is not filled in behind the view.
    setAutoFillBackground(true);
}

bool CompanionWindow::handleKey(int key) {
    switch (key) {
    // PageUp and PageDown are consumed even when no move is available, so they never reach the
    // focused input.
    case Qt::Key_PageUp:
        if (player_->previousAvailable()) player_->PrevSentence();
        return true;
    case Qt::Key_PageDown:
        if (player_->nextAvailable()) player_->NextSentence();
        return true;
    case Qt::Key_F1:
        player_->FirstSentence();
        return true;
    case Qt::Key_F8:
        player_->PlaySentence();
        return true;
    case Qt::Key_F9:
        spelling_->start(view_->ShowEnglish());
        return true;
    default:
        return false;
    }
}

bool CompanionWindow::eventFilter(QObject* watched, QEvent* event) {
    // The window's keys come before the element that has the focus.
    if (event->type() == QEvent::KeyPress && (watched == this || watched == spelling_->input())) {
        // A handled key is swallowed; any other key goes on to its normal handling.
        if (handleKey(static_cast<QKeyEvent*>(event)->key())) return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CompanionWindow::mousePressEvent(QMouseEvent* event) {
    // Any button on the background or on either line opens the menu.
    menu_->popupAt(event->globalPosition().toPoint());
    event->accept();
}

void CompanionWindow::spellingPassed() {
    // After a passed spelling the next sentence follows; at the last one, a completion notice is
    // shown instead.
    if (player_->nextAvailable())
        player_->NextSentence();
    else
        notifier_->inform(QStringLiteral("提示"), QStringLiteral("已完成！"));
}

void CompanionWindow::AR5_Click() {
    // Only one dialog exists at a time, and a second AR5 brings the open one forward.
    if (dialog_) {
        dialog_->raise();
        dialog_->activateWindow();
        return;
    }
    dialog_ = new Form2(*this, this);
    // Beside the companion, inside the screen.
    QPoint at = frameGeometry().bottomLeft() + QPoint(0, px(150));
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        // The max keeps the upper bound at or above the lower one, as std::clamp requires, even
        // when the dialog is wider or taller than the screen area.
        at.setX(std::clamp(at.x(), area.left(),
                           std::max(area.left(), area.right() - dialog_->width())));
        at.setY(std::clamp(at.y(), area.top(),
                           std::max(area.top(), area.bottom() - dialog_->height())));
    }
    dialog_->move(at);
    dialog_->show();
}

QString CompanionWindow::book() const {
    return course_.book;
}
QStringList CompanionWindow::books() const {
    return bookCatalogue(folder_);
}
QStringList CompanionWindow::lessonTitles() const {
    return course_.titles;
}
int CompanionWindow::startLesson() const {
    return course_.HN;
}
QString CompanionWindow::endLesson() const {
    return course_.EndLesson;
}
QString CompanionWindow::repeatValue() const {
    return player_->RepeatCount;
}
QString CompanionWindow::pauseValue() const {
    return player_->PauseSecs;
}

// The new book starts at its first lesson, while HN and EndLesson keep their old values.
void CompanionWindow::fwa(const QString& book) {
    course_.loadBook(folder_, book);
    course_.currentLesson = 0;
}

void CompanionWindow::setnum(const QString& value) {
    player_->setnum(value);
}
void CompanionWindow::settime(const QString& value) {
    player_->settime(value);
}

void CompanionWindow::setBook(const QString& book) {
    // Choosing the book already loaded does nothing, so the current lesson is kept.
    if (book != course_.book) fwa(book);
}

void CompanionWindow::loadLessonAt(int index) {
    // The index is stored as given; loadlesson reads it from course_.
    course_.currentLesson = index;
    player_->loadlesson();
}

void CompanionWindow::startReload() {
    player_->startReload();
}
void CompanionWindow::setEndLesson(const QString& title) {
    course_.EndLesson = title;
}
void CompanionWindow::setStartLesson(int index) {
    course_.HN = index;
}

// Both colours are kept here as well, so currentSettings writes them on close.
void CompanionWindow::setColours(quint32 background, quint32 text) {
    setBackgroundColour(background);
    text_ = text;
    view_->setTextColour(text);
}
