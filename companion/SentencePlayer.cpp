/*
 * Runs the companion's sentence loop: loadlesson reads the course's current book and lesson, sets
 * up the lesson audio and its volume, resets the repeat and pause choices and presents sentence 1,
 * and SentenceCycle then plays each sentence and signals repeatsDone, which afterRepeats turns
 * into the next sentence or the next lesson. When the audio cannot report the sentence's end, a
 * clock measures play time instead. That time lives in playedBefore_ and runningSince_, which the
 * cycle's signals and the pause command keep up to date.
 */
#include "SentencePlayer.h"

#include "AudioEngine.h"
#include "AudioLayout.h"
#include "Numbers.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace {

// The companion uses the engine with a playback rate: PlayerKind 2, seconds.
constexpr int kPlayerKind = 2;
constexpr int kReloadMs = 10;

// Milliseconds since the first call; the function-local timer is started once, on first use.
qint64 monotonicMs() {
    static QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}

} // namespace

// cycle_ gets &audio_ and the clock, and both members are declared before cycle_, so they are
// built by the time cycle_ is.
SentencePlayer::SentencePlayer(ProgramFolder folder, CompanionCourse& course, AudioEngine* engine,
                               QObject* parent)
    : QObject(parent), folder_(std::move(folder)), course_(course),
      audio_(engine, kPlayerKind, this), clock_(monotonicMs), cycle_(&audio_, this) {
    cycle_.setPauseSeconds(leadingNumber(PauseSecs));
    cycle_.setReadCount(leadingNumber(RepeatCount));
    cycle_.setEndTest([this] { return playEnded(); });
    // Each play starts a fresh clock run: 0 ms played, timed from now.
    connect(&cycle_, &SentenceCycle::playStarted, this, [this] {
        fileEnded_ = false;
        playedBefore_ = 0;
        runningSince_ = now();
    });
    // -1 marks the clock as stopped, so playedMs() stops growing.
    connect(&cycle_, &SentenceCycle::playEnded, this, [this] { runningSince_ = -1; });
    connect(&cycle_, &SentenceCycle::repeatsDone, this, &SentencePlayer::afterRepeats);
    // A single-shot 10 ms timer, so the reload runs from the event loop after its caller has
    // returned.
    reload_.setInterval(kReloadMs);
    reload_.setSingleShot(true);
    connect(&reload_, &QTimer::timeout, this, &SentencePlayer::ReloadTimer_Timer);
    connect(&audio_, &LessonAudioPlayer::fileFinished, this, &SentencePlayer::onFileFinished);
}

// sentenceNo_ is 1-based; 0 (nothing presented yet) and anything past the count give null.
const Sentence* SentencePlayer::current() const {
    if (sentenceNo_ < 1 || sentenceNo_ > lesson_.sentenceCount()) return nullptr;
    return &lesson_.sentences.at(sentenceNo_ - 1);
}

// For a 12-sentence lesson on its third sentence: the title, then "本课共有12句，当前是第3句".
QString SentencePlayer::tooltip() const {
    return course_.currentTitle() + QStringLiteral(" 本课共有") + QString::number(SentenceCount()) +
           QStringLiteral("句，当前是第") + QString::number(sentenceNo_) + QStringLiteral("句");
}

QString SentencePlayer::pauseCaption() const {
    return paused_ ? QStringLiteral("继续") : QStringLiteral("暂停");
}

qint64 SentencePlayer::now() const {
    return clock_ ? clock_() : monotonicMs();
}

// With 1200 ms banked before a pause, a restart at 10000 and now at 10800, the result is 1200 +
// 800 = 2000.
qint64 SentencePlayer::playedMs() const {
    return playedBefore_ + (runningSince_ >= 0 ? now() - runningSince_ : 0);
}

void SentencePlayer::loadlesson() {
    // Halts the cycle before the lesson and audio change under it.
    cycle_.halt();
    const QString& book = course_.book;
    const int n = course_.lessonNumber();

    audio_.VoiceSet();
    if (AudioEngine* e = audio_.engine()) e->setVolume(AudioLayout::volumeFor(book));
    const QString file = AudioLayout::fileName(book, n);
    // Outside a shared-file book's ranges the previous lesson's file stays.
    if (!file.isEmpty()) audio_.LessonAudioPath = folder_.lessonAudioPath(book, n, file);
    fileEnded_ = false;
    // Missing audio or a missing engine both switch the end test to the clock.
    const bool audioExists =
        !audio_.LessonAudioPath.isEmpty() && QFileInfo(audio_.LessonAudioPath).isFile();
    audioUnavailable_ = !audioExists || !audio_.engine();
    if (!audio_.LessonAudioPath.isEmpty()) audio_.VoiceOpen();
    if (AudioLayout::noticeWhenMissing(book) && !audioExists)
        emit notice(QStringLiteral("提示"),
                    QStringLiteral("本课的录音没有安装，这一课只能看，没有声音。"));

    // The repeat and pause choices take sentence study's values before the
    // first sentence is presented, so that it plays right away at start-up.
    cycle_.PlayCount = 0;
    RepeatCount = ReadTimesStudy;
    PauseSecs = PauseSecsStudy;
    cycle_.setReadCount(leadingNumber(RepeatCount));
    cycle_.setPauseSeconds(leadingNumber(PauseSecs));

    // Everything from the last lesson is cleared first, so a failed load leaves no stale
    // sentences.
    lesson_ = Lesson{};
    problem_.clear();
    sentenceNo_ = 0;
    const QString textPath = folder_.lessonTextPath(book, n);
    if (!course_.hasLessons() || textPath.isEmpty()) {
        problem_ = book.isEmpty()
                       ? QStringLiteral("没有找到课程。请在“选课/设置”中选择书本和课文。")
                       : QStringLiteral("“%1”没有课文。").arg(book);
    } else {
        auto loaded = Lesson::load(textPath);
        if (auto* l = std::get_if<Lesson>(&loaded))
            lesson_ = std::move(*l);
        else
            problem_ = std::get<LessonProblem>(loaded).message();
    }
    // On failure, sentenceNo_ stays 0 and current() returns null, both navigation directions are
    // off, and presented and lessonLoaded still fire, so listeners can read problem().
    if (!problem_.isEmpty() || lesson_.sentenceCount() == 0) {
        if (problem_.isEmpty()) problem_ = QStringLiteral("这一课没有句子。");
        setNavigation(false, false);
        emit presented();
        emit lessonLoaded();
        return;
    }
    // Goes from 0 to sentence 1 and, when the repeat count is above 0, starts playing it.
    NextSentence();
    setNavigation(false, lesson_.sentenceCount() > 1);
    emit lessonLoaded();
}

void SentencePlayer::present() {
    // A newly presented sentence starts its repeat count from zero.
    cycle_.PlayCount = 0;
    if (const Sentence* s = current()) audio_.setSentenceTimes(s->Start, s->End);
    emit presented();
}

void SentencePlayer::setNavigation(bool previous, bool next) {
    previousAvailable_ = previous;
    nextAvailable_ = next;
    emit navigationChanged(previous, next);
}

void SentencePlayer::NextSentence() {
    if (sentenceNo_ >= lesson_.sentenceCount()) return;
    ++sentenceNo_;
    present();
    setNavigation(sentenceNo_ > 1, sentenceNo_ < lesson_.sentenceCount());
    // A repeat choice whose number is 0 presents the sentence without playing it.
    if (kStudyMode == StudyMode::Sentence && leadingNumber(RepeatCount) > 0) PlaySentence();
}

void SentencePlayer::PrevSentence() {
    if (sentenceNo_ <= 1) return;
    --sentenceNo_;
    present();
    setNavigation(sentenceNo_ > 1, true);
    if (kStudyMode == StudyMode::Sentence && leadingNumber(RepeatCount) > 0) PlaySentence();
}

// Resetting to 0 lets NextSentence do the step, the presentation and the play for sentence 1.
void SentencePlayer::FirstSentence() {
    if (lesson_.sentenceCount() == 0) return;
    sentenceNo_ = 0;
    NextSentence();
    setNavigation(false, lesson_.sentenceCount() > 1);
}

void SentencePlayer::PlaySentence() {
    if (!current()) return;
    cycle_.start();
}

bool SentencePlayer::playEnded() {
    audio_.VoiceGetPosition();
    // The end is reached at the sentence's end position, or when the file finished during a
    // watched play.
    bool ended = audio_.PlayerPosition >= audio_.SentenceEnd || fileEnded_;
    if (!ended && audioUnavailable_) {
        // Slow speed halves the rate, so a 2.5 s sentence is timed as 2.5 × 1000 / 0.5 = 5000 ms.
        const double rate = slow_ ? 0.5 : 1.0;
        const double lengthMs = std::max(0.0, audio_.SentenceLength) * 1000.0 / rate;
        ended = double(playedMs()) >= lengthMs;
    }
    return ended;
}

// Called once a sentence has had all its plays: the next sentence if there is one, otherwise the
// course's next lesson in its range, loaded afresh.
void SentencePlayer::afterRepeats() {
    if (nextAvailable_) {
        NextSentence();
        return;
    }
    if (!course_.hasLessons()) return;
    course_.currentLesson = course_.nextInRange();
    loadlesson();
}

void SentencePlayer::ReloadTimer_Timer() {
    reload_.stop();
    loadlesson();
}

void SentencePlayer::startReload() {
    reload_.start();
}

void SentencePlayer::AR10_Click() {
    // Pausing stops the end watch so no end is judged while paused, and banks the elapsed clock
    // time.
    if (!paused_) {
        paused_ = true;
        cycle_.endWatchTimer()->stop();
        audio_.VoicePause();
        if (runningSince_ >= 0) {
            playedBefore_ += now() - runningSince_;
            runningSince_ = -1;
        }
    } else {
        // A pause given while PauseTimer ran did not stop it: playback went on
        // by itself and continuing only sets the caption back.
        paused_ = false;
        // Continuing restarts the end watch and the clock, and stops a pause still running between
        // plays.
        cycle_.endWatchTimer()->start();
        cycle_.pauseTimer()->stop();
        if (runningSince_ < 0) runningSince_ = now();
        audio_.VoicePlay();
    }
    emit pauseCaptionChanged(pauseCaption());
}

// The study copy is set too, so the choice survives the next loadlesson; the count restarts so the
// new number applies in full.
void SentencePlayer::setnum(const QString& value) {
    RepeatCount = value;
    ReadTimesStudy = value;
    cycle_.setReadCount(leadingNumber(value));
    cycle_.PlayCount = 0;
}

void SentencePlayer::settime(const QString& value) {
    PauseSecs = value;
    PauseSecsStudy = value;
    cycle_.setPauseSeconds(leadingNumber(value));
}

void SentencePlayer::setSlow(bool slow) {
    slow_ = slow;
    // The speed only takes effect through SetSoundRate.
    audio_.setSpeed(slow ? LessonAudioPlayer::Speed::Slow : LessonAudioPlayer::Speed::Normal);
    audio_.SetSoundRate();
}

// A failed file moves timing to the clock; a normal finish counts only while the end watch is
// running, that is, during a play.
void SentencePlayer::onFileFinished(bool failed) {
    if (failed)
        audioUnavailable_ = true;
    else if (cycle_.endWatchTimer()->isActive())
        fileEnded_ = true;
}
