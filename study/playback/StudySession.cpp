/*
 * Keeps the state of one study session without any widget. The lesson text is split into records
 * at its "*" markers by SentenceRecord, and recordStart_/recordEnd_ bound the current record.
 * takeRecord turns that record into sentence_ and gives its times to the player. The navigation
 * slots move those bounds, present the record and, when the mode and read count allow, start the
 * SentenceCycle. clickTab and applyMode switch the mode and reset the read count, pause and
 * reading. The whole-lesson reading steps ReadRow through autoread, and the cycle's repeatsDone
 * drives it on; every change is sent out as a signal for the views to draw.
 */
#include "StudySession.h"

#include "LessonAudioPlayer.h"
#include "Numbers.h"

StudySession::StudySession(LessonAudioPlayer* player, int playerKind, QObject* parent)
    : QObject(parent), player_(player), playerKind_(playerKind == 1 ? 1 : 2), cycle_(player, this) {
    // Each time the cycle finishes its repeats, repeatsDone gets the chance to move the
    // whole-lesson reading on to its next row.
    connect(&cycle_, &SentenceCycle::repeatsDone, this, &StudySession::repeatsDone);
}

// ---- Lesson and sentence ----------------------------------------------------

Sentence StudySession::row(int i) const {
    // Walks the stars from offset 0, and each star found closes one record. For i = 3, the records
    // closing at stars 1 and 2 are skipped and the third is split. If i is below 1, or the text
    // has fewer than i records, the result is an empty Sentence.
    qsizetype open = 0;
    for (int r = 1; r <= i; ++r) {
        const qsizetype close = SentenceRecord::nextStar(lessonText_, open);
        if (close < 0) return {};
        if (r == i) return SentenceRecord::split(SentenceRecord::between(lessonText_, open, close));
        open = close;
    }
    return {};
}

void StudySession::setNavigation(bool previous, bool next) {
    previous_ = previous;
    next_ = next;
    emit navigationChanged(previous_, next_);
}

void StudySession::setSentenceNo(int n) {
    sentenceNo_ = n;
    emit counterChanged(sentenceNo_, sentenceCount_);
}

void StudySession::beginLesson(const QString& lessonText, int sentenceCount) {
    lessonText_ = lessonText;
    presentedStart_ = -1;
    sentenceCount_ = sentenceCount;
    recordStart_ = recordEnd_ = 0; // the leading "*"
    setSentenceNo(0);
    // Going forward from offset 0 takes record 1 and raises the counter to 1. The navigation it
    // sets is replaced next, because "previous" must be off at sentence 1.
    NextSentence();
    setNavigation(false, sentenceCount_ > 1);
}

void StudySession::clearLesson() {
    lessonText_.clear();
    recordStart_ = recordEnd_ = 0;
    sentenceCount_ = 0;
    sentence_ = Sentence{};
    presentedStart_ = -1;
    // Zero times on the player, so nothing of the old lesson can still be played.
    if (player_) player_->setSentenceTimes(0, 0);
    setSentenceNo(0);
    setNavigation(false, false);
    emit lessonCleared();
    // moved is true so the views redraw the now empty sentence.
    emit sentencePresented(true);
}

void StudySession::takeRecord() {
    cycle_.PlayCount = 0;
    peeks_ = {}; // a peek lasts until the next sentence
    sentence_ =
        SentenceRecord::split(SentenceRecord::between(lessonText_, recordStart_, recordEnd_));
    if (player_) player_->setSentenceTimes(sentence_.Start, sentence_.End);
    // Only a different start offset counts as a move, so present() on the same record reports
    // false.
    const bool moved = recordStart_ != presentedStart_;
    presentedStart_ = recordStart_;
    emit sentencePresented(moved);
}

void StudySession::present() {
    takeRecord();
}

void StudySession::NextSentence() {
    // A lesson never steps past its final "*", whatever the buttons say.
    const qsizetype next = SentenceRecord::nextStar(lessonText_, recordEnd_);
    // Nothing moves on an empty lesson or when no star follows the current record.
    if (lessonText_.isEmpty() || next < 0) return;
    recordStart_ = recordEnd_;
    recordEnd_ = next;
    setSentenceNo(sentenceNo_ + 1);
    takeRecord();
    // "Next" keeps its earlier state except on the last sentence. With 5 sentences, reaching
    // sentence 5 turns it off.
    setNavigation(true, sentenceNo_ == sentenceCount_ ? false : next_);
    // Dictation always plays the new sentence; sentence study plays it only with a read count
    // above 0.
    if (mode_ == StudyMode::Dictation || (mode_ == StudyMode::Sentence && readCount() > 0))
        PlaySentence();
}

void StudySession::PrevSentence() {
    const qsizetype previous = SentenceRecord::previousStar(lessonText_, recordStart_);
    if (lessonText_.isEmpty() || previous < 0) return;
    recordEnd_ = recordStart_;
    recordStart_ = previous;
    setSentenceNo(sentenceNo_ - 1);
    takeRecord();
    // A later record always exists after stepping back, so "next" is on; "previous" is off only at
    // sentence 1.
    setNavigation(sentenceNo_ != 1, true);
    // Unlike NextSentence, stepping back never plays in dictation.
    if (mode_ == StudyMode::Sentence && readCount() > 0) PlaySentence();
}

void StudySession::FirstSentence() {
    if (lessonText_.isEmpty()) return;
    recordStart_ = recordEnd_ = 0;
    // Set without a signal so that NextSentence counts up to 1 from here. In dictation,
    // NextSentence also starts the play.
    sentenceNo_ = 0;
    NextSentence();
    setSentenceNo(1);
    setNavigation(false, true);
}

// ---- Playing ----------------------------------------------------------------

void StudySession::PlaySentence() {
    cycle_.start();
    emit typingFocusWanted();
}

void StudySession::stop() {
    cycle_.stop();
}

// ---- Modes ------------------------------------------------------------------

void StudySession::clickTab(int k) {
    // Tabs outside 1..8 are ignored. Tabs 6 and 7 keep the mode, but they still pause the sound
    // and reapply the mode before their request is emitted.
    if (k < 1 || k > 8) return;
    if (k == 1) {
        mode_ = StudyMode::Sentence;
        if (hasLesson()) present();
    } else if (k == 2 || k == 3 || k == 4 || k == 5 || k == 8) {
        // The tab number is used directly as the StudyMode value.
        mode_ = StudyMode(k);
    }
    // Dictation keeps the voice, because FirstSentence below replays sentence 1.
    if (mode_ != StudyMode::Dictation && player_) player_->VoicePause();
    cycle_.endWatchTimer()->stop();
    // A row played in the whole text set the player to that row; the compare
    // panel shows the current sentence, so that is the one it plays.
    if (mode_ == StudyMode::Compare && player_)
        player_->setSentenceTimes(sentence_.Start, sentence_.End);
    applyMode();
    if (mode_ == StudyMode::Dictation) {
        emit dictationRestarting();
        FirstSentence();
    }
    if (k == 6) emit homepageRequested();
    if (k == 7) emit companionRequested();
}

void StudySession::applyMode() {
    cycle_.PlayCount = 0;
    // The pause is cancelled before the reading ends, so nothing that waited
    // for the reading to continue starts now.
    cycle_.cancelPause();
    // Ends the reading, and the hold is released along with it.
    setReading(false, false);
    holdWhilePaused();
    switch (mode_) {
    case StudyMode::Sentence:
        setRepeatTexts(ReadTimesStudy, PauseSecsStudy);
        break;
    case StudyMode::WholeText:
        setRepeatTexts(ReadTimesBrowse, PauseSecsBrowse);
        break;
    default:
        // The fixed values of the other modes are never remembered.
        setRepeatTexts("1", "0");
        break;
    }
    emit modeApplied(mode_);
    // The cycle takes the new mode's pause length before the pause is cancelled once more.
    cycle_.setPauseSeconds(pauseSeconds());
    cycle_.cancelPause();
}

// ---- Read count and pause -----------------------------------------------------

double StudySession::readCount() const {
    // The number the read-count text starts with.
    return leadingNumber(readTimes_);
}

double StudySession::pauseSeconds() const {
    return leadingNumber(pauseSecs_);
}

void StudySession::setReadTimes(const QString& text) {
    // Unchanged text neither touches the cycle nor emits.
    if (text == readTimes_) return;
    readTimes_ = text;
    cycle_.setReadCount(readCount());
    emit repeatTextsChanged(readTimes_, pauseSecs_);
}

void StudySession::setPauseSecs(const QString& text) {
    if (text == pauseSecs_) return;
    // Unlike the read count, the cycle's pause length is not updated here; choosePauseSecs passes
    // it on.
    pauseSecs_ = text;
    emit repeatTextsChanged(readTimes_, pauseSecs_);
}

void StudySession::setRepeatTexts(const QString& readTimes, const QString& pauseSecs) {
    // Always emits, even when both texts are unchanged.
    readTimes_ = readTimes;
    pauseSecs_ = pauseSecs;
    cycle_.setReadCount(readCount());
    emit repeatTextsChanged(readTimes_, pauseSecs_);
}

void StudySession::chooseReadTimes(const QString& text) {
    setReadTimes(text);
    // The repeat count restarts under the newly chosen count.
    cycle_.PlayCount = 0;
    if (mode_ == StudyMode::Sentence) ReadTimesStudy = text;
    if (mode_ == StudyMode::WholeText) ReadTimesBrowse = text;
}

void StudySession::choosePauseSecs(const QString& text) {
    setPauseSecs(text);
    if (mode_ == StudyMode::Sentence) PauseSecsStudy = text;
    if (mode_ == StudyMode::WholeText) PauseSecsBrowse = text;
    cycle_.setPauseSeconds(pauseSeconds());
}

void StudySession::chooseSpeed(int k) {
    // Only 0, 1 and 2 are accepted: 0 maps to Slow, 2 to Fast and 1 to Normal.
    if (k < 0 || k > 2) return;
    speed_ = k;
    emit speedChanged(k);
    if (!player_) return;
    player_->setSpeed(k == 0   ? LessonAudioPlayer::Speed::Slow
                      : k == 2 ? LessonAudioPlayer::Speed::Fast
                               : LessonAudioPlayer::Speed::Normal);
    player_->SetSoundRate();
}

// ---- Display choices ------------------------------------------------------------

void StudySession::setShows(Choice choice, bool on) {
    if (display_[int(choice)] == on) return;
    display_[int(choice)] = on;
    // Clearing the peek lets the new choice decide whether the line shows.
    peeks_[int(choice)] = false; // the choice decides again
    emit displayChanged(choice, on);
}

bool StudySession::peek(Choice choice) {
    // A line already shown by its choice cannot be peeked. Otherwise each call toggles the peek.
    if (shows(choice)) return false;
    peeks_[int(choice)] = !peeks_[int(choice)];
    emit peekChanged(choice, peeks_[int(choice)]);
    return true;
}

// ---- Record and compare -------------------------------------------------------

void StudySession::setCompareOffer(CompareOffer offer) {
    if (offer == compare_) return;
    compare_ = offer;
    emit compareOfferChanged();
}

// ---- Reading the whole lesson aloud -----------------------------------------

StudySession::Reading StudySession::reading() const {
    // A reading that offers "continue" is paused.
    if (!reading_) return Reading::Idle;
    return continueOffered_ ? Reading::Paused : Reading::Reading;
}

void StudySession::setReading(bool reading, bool continueOffered) {
    reading_ = reading;
    continueOffered_ = continueOffered;
    emit readingChanged();
}

void StudySession::rowPlay(int i) {
    // Rows outside 1..sentenceCount_ are ignored. The player gets that row's times, while
    // sentence_ stays the current sentence.
    if (i < 1 || i > sentenceCount_) return;
    const Sentence s = row(i);
    if (player_) player_->setSentenceTimes(s.Start, s.End);
    cycle_.start();
}

void StudySession::playRow(int i) {
    cycle_.PlayCount = 0;
    ReadRow = i;
    rowPlay(i);
    emit underlinedRow(i);
}

void StudySession::autoread() {
    // Example with 3 rows: at ReadRow 2 it moves to row 3 and plays it. On the next call ReadRow 3
    // is not below 3, so the reading ends, keeping its continue offer.
    cycle_.PlayCount = 0;
    emit underlinedRow(0);
    if (ReadRow < sentenceCount_) {
        const int r = ++ReadRow;
        emit underlinedRow(r);
        rowPlay(r);
        emit rowToShow(r);
    } else {
        setReading(false, continueOffered_);
        holdWhilePaused();
    }
}

void StudySession::readAllOrStop() {
    // Reset so that autoread starts again from row 1.
    ReadRow = 0;
    if (!reading_) {
        setReading(true, continueOffered_);
        autoread();
    } else {
        emit underlinedRow(0);
        setReading(false, continueOffered_);
        stop();
    }
    holdWhilePaused();
}

void StudySession::pauseOrContinue() {
    if (continueOffered_) {
        setReading(reading_, false);
        // A pause that ended while the reading was held goes on now (the next
        // play or row); otherwise the row goes on where it was paused.
        const bool waited = cycle_.waiting();
        holdWhilePaused();
        if (!waited && player_) player_->VoicePlay();
    } else {
        setReading(reading_, true);
        if (player_) player_->VoicePause();
        holdWhilePaused();
    }
}

void StudySession::stopReading() {
    emit underlinedRow(0);
    stop();
    setReading(false, false);
    holdWhilePaused();
}

void StudySession::holdWhilePaused() {
    // Held only while the reading is on and paused. A stop releases the hold
    // and the remaining plays of the row still sound, as after any stop; the
    // reading itself does not go on, as it is no longer on.
    cycle_.setHeld(reading_ && continueOffered_);
}

void StudySession::repeatsDone() {
    // Only a whole-text reading that is on steps to the next row; other modes just end their
    // repeats.
    if (mode_ == StudyMode::WholeText && reading_) autoread();
}
