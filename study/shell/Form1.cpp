#include "Form1.h"

#include "AudioEngine.h"
#include "ComparePanel.h"
#include "Design.h"
#include "DictationController.h"
#include "DictationWiring.h"
#include "DrawnToggle.h"
#include "FirstLaunchTip.h"
#include "ImportDialog.h"
#include "InterfaceSounds.h"
#include "Launcher.h"
#include "LessonAudioPlayer.h"
#include "LessonChooser.h"
#include "Mixer.h"
#include "Notifier.h"
#include "Numbers.h"
#include "Pictures.h"
#include "SentencePlayback.h"
#include "SentencePresenter.h"
#include "ShortcutKeys.h"
#include "StudyModes.h"
#include "StudyPanels.h"
#include "StudySession.h"
#include "StudySettings.h"
#include "TextFileStore.h"
#include "Ui.h"
#include "VoiceRecorder.h"
#include "WholeText.h"
#include "WindowChrome.h"
#include "WindowLayout.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QUrl>

namespace {
// The design values of the repeat memories for a first start without settings.
const char* const kFirstReadTimes = "1";
const char* const kFirstPauseSecs = "0";
} // namespace

QString Form1::dpiMessage() {
    return QString::fromUtf8(
        "您的系统DPI非标准值，软件界面可能无法正常显示，解决方法如下：\r\n"
        "[Windows XP]\r\n"
        "在桌面上点击鼠标右键，在弹出的菜单中选择“属性”，点击“设置”选项卡，再点击“高级”按钮，"
        "将“DPI 设置(D:)”改为“正常尺寸（96 DPI）”，再点击确定按钮后重启系统即可。\r\n"
        "[Windows 7]\r\n"
        "在桌面上点击鼠标右键，在弹出的菜单中选择“屏幕分辨率”，点击“放大或缩小文本和其他项目”，"
        "选择“较小(S)-100%（默认）”，再点击应用按钮后注销系统即可。");
}

Form1::Form1(Environment env)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), folder_(env.folder),
      engine_(std::move(env.engine)), voiceSource_(std::move(env.voiceSource)),
      recordingEngine_(std::move(env.recordingEngine)), notifier_(env.notifier),
      launcher_(env.launcher), logicalDpi_(std::move(env.logicalDpi)) {
    setObjectName("Form1");
    setWindowTitle(windowCaption());
    setMouseTracking(true);
    if (!notifier_) {
        ownNotifier_ = std::make_unique<MessageBoxNotifier>();
        notifier_ = ownNotifier_.get();
    }
    if (!launcher_) {
        ownLauncher_ = std::make_unique<DesktopLauncher>();
        launcher_ = ownLauncher_.get();
    }
    pictures_ = std::make_unique<Pictures>(folder_);
    const int playerKind = env.playerKind == 1 ? 1 : 2;
    player_ = new LessonAudioPlayer(engine_.get(), playerKind, this);
    resize(px(Design::kClientWidth), px(Design::kClientHeight));

    // The session: the lesson, the sentence, the mode and the play cycle.
    session_ = new StudySession(player_, playerKind, this);

    // Its views, each drawing a part of the window.
    chrome_ = new WindowChrome(this);
    panels_ = new StudyPanels(this, pictures_.get());
    playback_ = new SentencePlayback(this, session_, pictures_.get());
    presenter_ = new SentencePresenter(this, session_, panels_, pictures_.get(), notifier_);
    modes_ = new StudyModes(this, session_, presenter_, panels_, playback_->Frame2(),
                            playback_->Frame4());
    chooser_ = new LessonChooser(this, folder_, session_, player_, panels_, chrome_->lessonTitle(),
                                 notifier_);
    ImportDialog::attach(chooser_, folder_);
    tip_ = new FirstLaunchTip(panels_->Picture14, presenter_->Label1, this);
    soundEngine_ = std::move(env.soundEngine);
    sounds_ = new InterfaceSounds(soundEngine_.get(), this);
    wholeText_ = new WholeText(session_, panels_, modes_, notifier_, sounds_, folder_);
    if (!voiceSource_) voiceSource_ = createMicrophoneSource();
    recorder_ = new VoiceRecorder(voiceSource_.get(), recordingEngine_.get(),
                                  folder_.recordingPath(), this);
    compare_ = new ComparePanel(this, session_, panels_, recorder_, notifier_);
    // Clickable words, word panel, dictation, results and export.
    wordEngine_ = std::move(env.wordEngine);
    dictation_ =
        new DictationWiring({this, session_, panels_, presenter_, chooser_, sounds_, notifier_,
                             launcher_, wordEngine_.get(), folder_,
                             [this] { return WordGroupText; }, [this] { return DictionaryText(); }},
                            this);
    connect(this, &Form1::dictionaryReady, dictation_, &DictationWiring::dictionaryReady);

    // The keys: the session's steps, and the buttons of the peeks and dictation.
    keys_ = new ShortcutKeys(this, session_, presenter_->Command5, presenter_->Command36);
    DictationController* dictation = dictation_->controller();
    keys_->setDictationButtons(
        {dictation->button(22), dictation->button(23), dictation->button(25)});

    stackPanels();

    // The sound device opens once the window is on the screen. Without one
    // the sound goes on into a clock, and the learner is told once, in a
    // box that waits for nothing: study goes on without sound.
    if (Mixer* output = env.output) {
        output->startAfterShown(this);
        connect(output, &Mixer::outputUnavailable, this, [this] {
            notifier_->notice(this, Mixer::unavailableTitle(), Mixer::unavailableText());
        });
    }

    connect(chrome_, &WindowChrome::closeRequested, this, &QWidget::close);
    connect(chrome_, &WindowChrome::minimiseRequested, this, &QWidget::showMinimized);
    connect(chrome_, &WindowChrome::homepageRequested, this, &Form1::openHomepage);
    connect(modes_, &StudyModes::homepageRequested, this, &Form1::openHomepage);
    connect(modes_, &StudyModes::companionRequested, this, &Form1::startCompanion);
    connect(presenter_, &SentencePresenter::nextButtonPointer, tip_,
            &FirstLaunchTip::Command1_PointerEvent);
    connect(chooser_, &LessonChooser::listPointerMoved, modes_, &StudyModes::hideHoverLines);
    auto focusTyping = [this] { panels_->Text2->setFocus(); };
    auto focusSink = [this] { panels_->Combo4->setFocus(); };
    connect(session_, &StudySession::typingFocusWanted, this, focusTyping);
    connect(playback_, &SentencePlayback::focusTypingBox, this, focusTyping);
    connect(playback_, &SentencePlayback::focusKeySink, this, focusSink);
    // Loader steps 10 and 11: the new lesson's rows, built before cc styles them.
    connect(chooser_, &LessonChooser::lessonLoaded, wholeText_,
            [this] { wholeText_->loadRows(session_->lessonText()); });
    connect(chooser_, &LessonChooser::lessonLoaded, compare_, &ComparePanel::lessonLoaded);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &Form1::writeSettings);
}

void Form1::stackPanels() {
    modes_->contentFrame()->lower();
    // The state holders of the drawn toggles lie under everything.
    presenter_->englishToggle()->check()->lower();
    presenter_->chineseToggle()->check()->lower();
    // Bottom to top: what each part covers when panels overlap. The compare
    // panel's caption "录音音量调节>>" sits on the button row, over the panel.
    const StudyPanels* p = panels_;
    const SentencePresenter* sp = presenter_;
    const QList<QWidget*> stacking = {
        sp->Shape1,          sp->Shape2,          p->Shape3,
        modes_->strip(),     modes_->rule(),      modes_->titleLabel(),
        modes_->hintLabel(), sp->Frame1,          playback_->Frame2(),
        p->Frame3,           p->Frame13,          p->Command16,
        sp->Label1,          sp->Label39,         sp->Label2,
        sp->Label40,         sp->Label41,         p->Picture12,
        sp->Frame7,          sp->Frame8,          p->Label7_2,
        p->Image18,          p->Frame14,          p->Text2,
        sp->Frame5,          playback_->Frame4(), p->Frame11,
        p->Frame12,          p->Frame21,          p->Picture5,
        p->Picture4,         p->Label13,          p->WordPicture,
        p->Picture8};
    for (QWidget* w : stacking)
        if (w) w->raise();
    for (auto* line : modes_->selectionLines())
        line->raise();
    for (auto* line : modes_->hoverLines())
        line->raise();

    // Roles are set after some widgets measured themselves: style them anew.
    // The others are styled for the first time when the window is shown.
    for (auto* w : findChildren<QWidget*>()) {
        if (!w->testAttribute(Qt::WA_WState_Polished)) continue;
        if (!w->property("role").isValid() && !w->property("strip").isValid() &&
            !w->property("accent").isValid())
            continue;
        w->style()->unpolish(w);
        w->style()->polish(w);
    }

    // The static captions: passing over them hides the tab hover and the word
    // panel.
    const QList<QLabel*> captions =
        modes_->captions() + presenter_->counterCaptions() +
        QList<QLabel*>{p->Label7_2, p->Label7_11, p->Label7_36, chrome_->lessonTitle()};
    for (QLabel* label : captions) {
        if (!label) continue;
        label->setMouseTracking(true);
        label->installEventFilter(this);
    }
}

WindowLayout Form1::windowLayout() {
    const StudyPanels* p = panels_;
    const SentencePresenter* sp = presenter_;
    WindowLayout l;
    l.form = this;
    l.Label7_6 = modes_->contentFrame();
    l.Line1 = chrome_->headerRule();
    l.Line2 = modes_->rule();
    l.Label36 = modes_->strip();
    l.Label7_13 = modes_->hintLabel();
    l.Command17_0 = chrome_->closeButton();
    l.Command17_1 = chrome_->minimiseButton();
    l.Image4 = chrome_->emblem();
    l.Image7 = chrome_->stripOrnament();
    l.Image8 = chrome_->headerCorner();
    l.Frame6 = chrome_->lessonStrip();
    l.Frame4 = playback_->Frame4();
    l.Frame12 = p->Frame12;
    l.Frame21 = p->Frame21;
    l.Frame13 = p->Frame13;
    l.Command16 = p->Command16;
    l.Frame5 = sp->Frame5;
    l.Frame11 = p->Frame11;
    l.Label13 = p->Label13;
    l.Shape1 = sp->Shape1;
    l.Shape2 = sp->Shape2;
    l.Shape3 = p->Shape3;
    l.Frame7 = sp->Frame7;
    l.Check1 = sp->englishToggle()->check();
    l.Label1 = sp->Label1;
    l.Label39 = sp->Label39;
    l.Picture12 = p->Picture12;
    l.Frame8 = sp->Frame8;
    l.Check2 = sp->chineseToggle()->check();
    l.Label2 = sp->Label2;
    l.Label40 = sp->Label40;
    l.Label41 = sp->Label41;
    l.Label7_2 = p->Label7_2;
    l.Image18 = p->Image18;
    l.Label26 = p->Label26;
    l.Frame14 = p->Frame14;
    l.Text2 = p->Text2;
    l.Frame2 = playback_->Frame2();
    l.Picture5 = p->Picture5;
    l.Picture2 = p->Picture2;
    l.Command32 = p->Command32;
    l.Image33 = p->Image33;
    l.Image32 = p->Image32;
    l.Command33 = p->Command33;
    l.Picture4 = p->Picture4;
    l.Label7_11 = p->Label7_11;
    l.Check4 = p->compareChinese->check();
    l.Label24 = p->compareChinese->caption();
    l.Image13 = p->compareChinese->image();
    l.Picture6 = chooser_->Picture6();
    l.List1 = chooser_->List1();
    l.Picture8 = p->Picture8;
    return l;
}

Form1::~Form1() {
    // The background read posts to this window: let it finish first.
    if (dictionary_.valid()) dictionary_.wait();
}

void Form1::startUp() {
    // 1. The layout counts 15 twips per pixel, which holds at 96 dots per inch.
    const int dpi = logicalDpi_ ? logicalDpi_() : logicalDpiX();
    if (dpi != 96) notifier_->message(nullptr, dpiMessage());

    // 4. Phrase list and dictionary, kept whole for the word panel. The
    // dictionary is large and nothing in the first frame shows it: it is read
    // once the window has been painted (paintEvent), or at once when asked for
    // before that.
    if (auto text = TextFileStore::Load(folder_.phraseListPath())) WordGroupText = *text;

    // 7. Launch counter.
    tip_->countLaunch(folder_);

    // 9. Lay out the window for the screen's work area.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize size = windowTwips(screen->geometry(), screen->availableGeometry());
        move(screen->geometry().topLeft());
        tcp(windowLayout(), size.width(), size.height());
    }

    // 10-16. Settings, chooser, selectors, memories, lesson list.
    const auto text = TextFileStore::Load(folder_.settingsPath());
    const std::optional<StudySettings> settings =
        text ? StudySettings::parse(*text) : std::optional<StudySettings>();
    session_->setMode(StudyMode::Sentence);
    applySettings(settings ? &*settings : nullptr);

    // 17-18. Show the window and load the stored lesson.
    show();
    chooser_->loadlesson();

    // 20-22. Display choices and the pass mark.
    applyDisplayChoices(settings ? &*settings : nullptr);
    startedUp_ = true;
    emit started();
}

void Form1::applySettings(const StudySettings* settings) {
    chooser_->fillBooks();
    const QString book = settings ? settings->book() : QString::fromUtf8("商务英语900句");
    session_->cycle()->PlayCount = 0;
    session_->cycle()->setPauseSeconds(session_->pauseSeconds());
    if (settings) {
        session_->ReadTimesStudy = plainDecimal(settings->readTimesStudy());
        session_->PauseSecsStudy = plainDecimal(settings->pauseSecsStudy());
        session_->ReadTimesBrowse = plainDecimal(settings->readTimesBrowse());
        session_->PauseSecsBrowse = plainDecimal(settings->pauseSecsBrowse());
    } else {
        session_->ReadTimesStudy = session_->ReadTimesBrowse = kFirstReadTimes;
        session_->PauseSecsStudy = session_->PauseSecsBrowse = kFirstPauseSecs;
    }
    chooser_->restore(book, settings ? settings->lessonIndex() : -1);
}

void Form1::applyDisplayChoices(const StudySettings* settings) {
    if (settings) {
        using C = StudySession::Choice;
        session_->setShows(C::English, settings->showEnglish());
        session_->setShows(C::Chinese, settings->showChinese());
        session_->setShows(C::WholeTextChinese, settings->showWholeTextChinese());
        session_->setShows(C::CompareChinese, settings->showDictationChinese());
    }
    presenter_->applyEnglishChoice();
    presenter_->applyChineseChoice();
    panels_->Label11->setVisible(session_->shows(StudySession::Choice::CompareChinese));
    if (settings) panels_->Combo5->setEditText(settings->passMark());
}

void Form1::readDictionary() {
    if (dictionary_.valid()) return;
    dictionary_ =
        std::async(std::launch::async, [this, path = folder_.dictionaryPath()] {
            QString text = TextFileStore::Load(path).value_or(QString());
            QMetaObject::invokeMethod(this, &Form1::dictionaryReady, Qt::QueuedConnection);
            return text;
        }).share();
}

const QString& Form1::DictionaryText() {
    readDictionary();
    return dictionary_.get();
}

QString Form1::settingsText() const {
    StudySettings s;
    s.fields[0] = QString::number(chooser_->List1()->currentRow());
    using C = StudySession::Choice;
    s.fields[1] = session_->shows(C::English) ? "1" : "0";
    s.fields[2] = session_->shows(C::Chinese) ? "1" : "0";
    s.fields[3] = session_->ReadTimesStudy;
    s.fields[4] = session_->PauseSecsStudy;
    s.fields[5] = session_->ReadTimesBrowse;
    s.fields[6] = session_->PauseSecsBrowse;
    s.fields[7] = session_->shows(C::WholeTextChinese) ? "1" : "0";
    s.fields[8] = session_->shows(C::CompareChinese) ? "1" : "0";
    s.fields[9] = chooser_->bookName();
    s.fields[10] = panels_->Combo5->currentText();
    // A "\" inside a typed value would shift every later field.
    for (QString& field : s.fields)
        field.remove(QLatin1Char('\\'));
    return s.toText();
}

void Form1::writeSettings() {
    // Until start-up has applied the stored choices the window holds initial
    // values, not the learner's: writing them would replace what he had.
    if (settingsWritten_ || !startedUp_) return;
    settingsWritten_ = true;
    TextFileStore::Save(folder_.settingsPath(), settingsText());
}

void Form1::closeEvent(QCloseEvent* event) {
    writeSettings();
    session_->cycle()->halt();
    player_->VoicePause();
    event->accept();
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove && qobject_cast<QLabel*>(watched)) {
        modes_->hideHoverLines();
        panels_->WordPicture->hide();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::mouseMoveEvent(QMouseEvent* event) {
    modes_->Form_MouseMove();
    QWidget::mouseMoveEvent(event);
}

void Form1::paintEvent(QPaintEvent*) {
    // The dictionary's read would compete with the first frame for the
    // processor: it starts after that frame has reached the screen.
    if (startedUp_ && !dictionaryScheduled_) {
        dictionaryScheduled_ = true;
        QTimer::singleShot(0, this, &Form1::readDictionary);
    }
    QPainter p(this);
    const int header = px(WindowChrome::kHeaderHeight);
    QLinearGradient g(0, 0, 0, header);
    g.setColorAt(0, QColor(255, 255, 255));
    g.setColorAt(1, QColor(238, 243, 243));
    p.fillRect(QRect(0, 0, width(), header), g);
    p.fillRect(QRect(0, header, width(), height() - header), QColor(242, 244, 243));
}

void Form1::startCompanion() {
#ifdef Q_OS_WIN
    const QString program = folder_.path("\\vocadesk.exe");
#else
    const QString program = folder_.path("\\vocadesk");
#endif
    launcher_->startDetached(program, folder_.root());
}

void Form1::openHomepage() {
    // The product has no web page yet: its README, shipped in the program folder.
    launcher_->openUrl(QUrl::fromLocalFile(folder_.path("\\README.md")));
}
