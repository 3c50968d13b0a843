/*
 * Imports one lesson into a program folder: it reads a text source, decodes the recording, gives
 * every English sentence a start and end time, pairs a translation with the sentences, and writes
 * the lesson audio, lesson text, results list and lesson list in one FolderTransaction.
 * Importer::run sets the order: name and title checks, readInputs, decodeAudioFile, then timing by
 * aligning plain text to the audio (timeFromText) or from subtitle cues (timeFromCues) while the
 * MP3 is prepared in parallel, then addTranslation, cleaning for GBK, and commit. A failing step
 * sets result_.error through fail and run returns at once, so nothing is written unless every step
 * before commit succeeded.
 */
#include "LessonImport.h"

#include "Aligner.h"
#include "AudioCoding.h"
#include "AudioDecode.h"
#include "Book.h"
#include "FolderTransaction.h"
#include "LessonAudio.h"
#include "Pauses.h"
#include "ProgramFolder.h"
#include "Sentences.h"
#include "Speech.h"
#include "Subtitles.h"
#include "TextDecoding.h"
#include "TextFileStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstdio>
#include <future>

namespace {

constexpr int kRate = 22050; // espeak-ng's rate: the recording is analysed at it
// Seconds searched on either side of a time when snapping to pauses; splitCue also widens a cue's
// audio by it and looks twice as far for a split pause.
constexpr double kSnapWindow = 0.4;

struct ImportSentence {
    QString english;
    QString chinese;
    double start = 0;
    double end = 0;
    // Source line the sentence came from, used in error messages.
    int line = 0;
};

// Error prefix "name:line: ", or "name: " when line is 0 or less; e.g. ("/x/a.srt", 12) gives
// "a.srt:12: ".
QString at(const QString& path, int line) {
    const QString name = QFileInfo(path).fileName();
    return line > 0 ? QStringLiteral("%1:%2: ").arg(name).arg(line) : name + QStringLiteral(": ");
}

// Chosen by file suffix alone, ignoring case.
bool isSubtitleName(const QString& path) {
    const QString s = QFileInfo(path).suffix().toLower();
    return s == "srt" || s == "vtt" || s == "lrc" || s == "ass" || s == "ssa";
}

struct TextInput {
    bool ok = false;
    QString error;
    QString text;
};

TextInput readText(const QString& path) {
    TextInput in;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        in.error = at(path, 0) + QStringLiteral("cannot be read");
        return in;
    }
    const QByteArray bytes = f.readAll();
    // A file holding only whitespace counts as empty before any decoding.
    if (bytes.trimmed().isEmpty()) {
        in.error = at(path, 0) + QStringLiteral("is empty");
        return in;
    }
    const DecodedText decoded = TextDecoding::decode(bytes);
    if (!decoded.ok) {
        in.error = at(path, decoded.errorLine) + decoded.error;
        return in;
    }
    in.ok = true;
    in.text = decoded.text;
    return in;
}

// The fields of a record cannot hold its separators; the lesson file is GBK.
QString storable(QString text, bool* lost) {
    // '*' and '#' become their full-width forms and tabs become spaces, so the text keeps its
    // content without the separators.
    text.replace(u'*', QChar(0xFF0A));
    text.replace(u'#', QChar(0xFF03));
    text.replace(u'\t', u' ');
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A surrogate pair is dropped whole by skipping its low half as well.
        if (c.isHighSurrogate() && i + 1 < text.size()) {
            *lost = true; // GBK holds nothing beyond the basic plane
            ++i;
            continue;
        }
        // lost is only ever set here, so one flag passed through many calls collects every loss.
        if (c.category() == QChar::Other_Control || !Gbk::canEncode(c)) {
            *lost = true;
            continue;
        }
        out += c;
    }
    // simplified collapses runs of spaces left by the replacements and trims the ends.
    return out.simplified();
}

// Splits a cue's Chinese the way its English splits, when the counts agree.
QStringList splitChinese(const QString& chinese, int pieces) {
    if (pieces <= 1) return {chinese};
    const QStringList parts = splitSentences(chinese);
    if (parts.size() == pieces) return parts;
    // Otherwise the whole Chinese goes with the first piece and the others get empty strings, e.g.
    // 3 pieces with 2 Chinese sentences give {chinese, "", ""}.
    QStringList out{chinese};
    while (out.size() < pieces)
        out.append(QString());
    return out;
}

// Holds the request and the progress callback by reference, so it must not outlive the
// importLesson call that makes it; result_ gathers the error, warnings and lesson data as the
// steps run.
class Importer {
public:
    Importer(const ImportRequest& r, const ImportProgress& p, const std::atomic<bool>* c)
        : req_(r), progress_(p), cancel_(c) {}

    ImportResult run();

private:
    bool cancelled() const { return cancel_ && cancel_->load(); }
    // Fractions are clamped to 0…1 before they reach the callback.
    void report(const QString& step, double fraction) const {
        if (progress_) progress_(step, std::clamp(fraction, 0.0, 1.0));
    }
    // Always false, so a step can end with return fail(...).
    bool fail(const QString& error) {
        result_.error = error;
        return false;
    }
    bool readInputs();
    bool timeFromText();
    bool timeFromCues();
    std::vector<TimeSpan> splitCue(const Cue& c, const QStringList& pieces, const PauseMap& pauses);
    bool addTranslation();
    bool commit(const QByteArray& mp3);

    const ImportRequest& req_;
    const ImportProgress& progress_;
    const std::atomic<bool>* cancel_;
    ImportResult result_;
    QString textPath_;
    QList<TextLine> lines_; // transcript or text
    QList<Cue> cues_;       // subtitles
    DecodedAudio audio_;
    QList<ImportSentence> sentences_;
};

bool Importer::readInputs() {
    const int given = int(!req_.subtitles.isEmpty()) + int(!req_.transcript.isEmpty()) +
                      int(!req_.text.isEmpty());
    // More than one source or none fails here with a message.
    if (given != 1) return fail(QStringLiteral("give one of subtitles, a transcript or a text"));
    if (!req_.subtitles.isEmpty()) {
        textPath_ = req_.subtitles;
        const SubtitleFile file = readSubtitles(req_.subtitles);
        if (!file.ok) return fail(at(req_.subtitles, file.errorLine) + file.error);
        cues_ = file.cues;
        return true;
    }
    textPath_ = req_.transcript.isEmpty() ? req_.text : req_.transcript;
    const TextInput in = readText(textPath_);
    if (!in.ok) return fail(in.error);
    // Plain text is split as running text, a transcript is parsed by its lines; lines with no
    // English are dropped, and none left is an error.
    lines_ = req_.transcript.isEmpty() ? splitRunningText(in.text) : parseTranscript(in.text);
    lines_.removeIf([](const TextLine& l) { return l.english.isEmpty(); });
    if (lines_.isEmpty())
        return fail(at(textPath_, 0) + QStringLiteral("holds no English sentence"));
    return true;
}

bool Importer::timeFromText() {
    QStringList english;
    for (const TextLine& l : lines_)
        english.append(l.english);
    // Aligns every sentence over the whole recording, with its progress mapped to 30–90% of the
    // import.
    const Alignment a = alignText(
        audio_.samples, 0, audio_.samples.size(), english, {},
        [this](double f) { report(QStringLiteral("aligning the text"), 0.3 + 0.6 * f); }, cancel_);
    // A cancel fails the step without a message; run then reports it.
    if (cancelled()) return false;
    if (!a.ok) return fail(QStringLiteral("alignment: ") + a.error);
    if (qEnvironmentVariableIsSet("COURSEKIT_ALIGNMENT_COSTS"))
        for (qsizetype i = 0; i < a.spans.size(); ++i)
            std::fprintf(
                stderr,
                "sentence %d: %.3f-%.3f s, distance %.2f, chance %.2f (median ratio %.3f)\n",
                int(i + 1), a.spans[i].start, a.spans[i].end, double(a.spans[i].cost),
                double(a.spans[i].chance), double(a.medianRatio));
    // brokenAt is the first sentence whose alignment is too weak; the error points to its source
    // line.
    if (a.brokenAt >= 0) {
        const TextLine& l = lines_[a.brokenAt];
        return fail(at(textPath_, l.line) +
                    QStringLiteral("the text does not match the recording from here on "
                                   "(alignment confidence too low): \"%1\"")
                        .arg(l.english));
    }
    const PauseMap pauses(audio_.samples, kRate);
    std::vector<TimeSpan> raw;
    for (const AlignedSpan& s : a.spans)
        raw.push_back({s.start, s.end});
    const std::vector<TimeSpan> snapped = snapSpans(raw, pauses, kSnapWindow);
    // snapped is indexed like lines_, so each line takes the snapped times at its own index.
    for (qsizetype i = 0; i < lines_.size(); ++i)
        sentences_.append({lines_[i].english, lines_[i].chinese, snapped[size_t(i)].start,
                           snapped[size_t(i)].end, lines_[i].line});

    // A text that fits only a small part of what follows its first sentence
    // may be another recording's, or only part of this one's: worth a word.
    double sounding = 0;
    // Sums the sound outside pauses from the first sentence's start: each pause past the cursor
    // adds the gap before it, then the tail after the last is added; e.g. start 0, pauses 5–6 and
    // 20–21 in 30 s give 5 + 14 + 9 = 28 s.
    double cursor = snapped.front().start;
    for (const Pause& p : pauses.pauses()) {
        if (p.end <= cursor) continue;
        sounding += std::max(0.0, p.begin - cursor);
        cursor = p.end;
    }
    sounding += std::max(0.0, pauses.duration() - cursor);
    double covered = 0;
    for (const TimeSpan& t : snapped)
        covered += t.end - t.start;
    // Warns only for more than 20 s of sound covered under 60%; e.g. 30 s of sentences in 100 s of
    // sound warns.
    if (sounding > 20 && covered < 0.6 * sounding)
        result_.warnings.append(QStringLiteral("the text covers %1 s of the %2 s of sound after "
                                               "its first sentence; is it the whole text?")
                                    .arg(std::lround(covered))
                                    .arg(std::lround(sounding)));
    return true;
}

// Where one sentence ends inside a cue and the next begins, the pieces are
// aligned inside the cue; the split is then the longest pause near the time
// found, since a reader pauses between sentences more than within one.
std::vector<TimeSpan> Importer::splitCue(const Cue& c, const QStringList& pieces,
                                         const PauseMap& pauses) {
    // The cue's audio is widened by kSnapWindow on each side, clamped to the track, and turned
    // into sample indices at kRate.
    const size_t from = size_t(std::max(0.0, c.start - kSnapWindow) * kRate);
    const size_t to = std::min(audio_.samples.size(), size_t((c.end + kSnapWindow) * kRate));
    const Alignment a = alignText(audio_.samples, from, to, pieces, {}, {}, cancel_);
    // Characters of all pieces together: the denominator of the fallback shares.
    double total = 0;
    for (const QString& p : pieces)
        total += double(p.size());
    std::vector<TimeSpan> times;
    double cursor = c.start;
    for (qsizetype k = 0; k < pieces.size(); ++k) {
        // Without an alignment the time is shared by the length of the text.
        const double share = (c.end - c.start) * double(pieces[k].size()) / total;
        // e.g. a 6 s cue with pieces of 30 and 10 characters gives 4.5 s and 1.5 s when the
        // alignment failed.
        times.push_back(a.ok ? TimeSpan{a.spans[k].start, a.spans[k].end}
                             : TimeSpan{cursor, cursor + share});
        cursor += share;
    }
    for (size_t k = 0; k + 1 < times.size(); ++k) {
        // t is the middle of the gap between pieces k and k+1; the longest pause within
        // 2·kSnapWindow of it and lying strictly inside the cue becomes the split.
        const double t = (times[k].end + times[k + 1].start) / 2;
        const Pause* best = nullptr;
        for (const Pause& p : pauses.pauses()) {
            if (p.end < t - 2 * kSnapWindow || p.begin > t + 2 * kSnapWindow) continue;
            if (p.begin <= c.start || p.end >= c.end) continue;
            if (!best || p.length() > best->length()) best = &p;
        }
        if (best) {
            // The first piece keeps at most kDecayMargin of the pause and the next at most
            // kOnsetMargin, each capped at half the pause so the two ends cannot cross.
            times[k].end = best->begin + std::min(best->length() / 2, PauseMap::kDecayMargin);
            times[k + 1].start = best->end - std::min(best->length() / 2, PauseMap::kOnsetMargin);
        }
    }
    // The outer ends stay at the cue's own times whatever the alignment found.
    times.front().start = c.start;
    times.back().end = c.end;
    return times;
}

bool Importer::timeFromCues() {
    const double duration = audio_.seconds();
    // Cues with Chinese only pair with the sentences by time, as a translation.
    QList<Cue> english, chineseOnly;
    for (const Cue& c : cues_)
        (c.english.isEmpty() ? chineseOnly : english).append(c);
    if (english.isEmpty()) return fail(at(textPath_, 0) + QStringLiteral("holds no English line"));
    for (qsizetype i = 0; i < english.size(); ++i) {
        Cue& c = english[i];
        // A cue without an end (negative) runs to the next English cue or to the end of the
        // recording; every end is then clamped to the recording.
        if (c.end < 0) c.end = i + 1 < english.size() ? english[i + 1].start : duration;
        c.end = std::min(c.end, duration);
        if (c.start >= duration)
            return fail(at(textPath_, c.line) +
                        QStringLiteral("this cue begins after the end of the recording"));
    }

    // Subtitles without sentence punctuation (song lyrics, say) are kept as cues.
    int ending = 0;
    for (const Cue& c : english)
        ending += endsSentence(c.english) ? 1 : 0;
    // Cues are kept when asked, or when fewer than half end a sentence; e.g. 3 sentence ends in 10
    // cues keeps them.
    const bool keep = req_.keepCues || ending * 2 < english.size();
    if (keep && !req_.keepCues && english.size() > 1)
        result_.warnings.append(QStringLiteral(
            "the subtitles have few sentence ends; their cues are kept as they are"));

    const PauseMap pauses(audio_.samples, kRate);
    QList<ImportSentence> out;
    bool open = false;
    for (qsizetype i = 0; i < english.size(); ++i) {
        if (cancelled()) return false;
        report(QStringLiteral("joining cues into sentences"),
               0.3 + 0.6 * double(i) / double(english.size()));
        const Cue& c = english[i];
        // Each cue is split into sentences unless cues are kept; a cue giving no pieces is
        // skipped.
        QStringList pieces = keep ? QStringList{c.english} : splitSentences(c.english);
        if (pieces.isEmpty()) continue;
        // Where one sentence ends inside the cue and the next begins, the
        // words are aligned inside the cue to find the time between them.
        std::vector<TimeSpan> times(size_t(pieces.size()), TimeSpan{c.start, c.end});
        if (pieces.size() > 1) times = splitCue(c, pieces, pauses);
        const QStringList chinese = splitChinese(c.chinese, int(pieces.size()));
        for (qsizetype k = 0; k < pieces.size(); ++k) {
            // Only a cue's first piece can join, when the previous sentence is still open, this
            // piece starts within 1.5 s of its end, and the joined sentence would span under 20 s
            // from its start.
            const bool joinable = open && !out.isEmpty() && k == 0 &&
                                  times[0].start - out.back().end < 1.5 &&
                                  times[0].end - out.back().start < 20.0;
            if (joinable) {
                ImportSentence& s = out.back();
                s.english += u' ' + pieces[k];
                s.chinese += chinese[k];
                // times[0] is the cue's first piece, the one being joined.
                s.end = times[0].end;
            } else {
                out.append(
                    {pieces[k], chinese[k], times[size_t(k)].start, times[size_t(k)].end, c.line});
            }
            // A piece without a sentence end leaves the sentence open for the next cue; with kept
            // cues open is always false.
            open = !keep && !endsSentence(pieces[k]);
        }
    }

    std::vector<TimeSpan> raw;
    for (const ImportSentence& s : out)
        raw.push_back({s.start, s.end});
    const std::vector<TimeSpan> snapped = snapSpans(raw, pauses, kSnapWindow);
    for (qsizetype i = 0; i < out.size(); ++i) {
        out[i].start = snapped[size_t(i)].start;
        out[i].end = snapped[size_t(i)].end;
    }
    sentences_ = out;

    // Chinese-only cues go to the sentence they overlap most.
    for (const Cue& c : chineseOnly) {
        qsizetype best = -1;
        double bestOverlap = 0;
        for (qsizetype i = 0; i < sentences_.size(); ++i) {
            // A Chinese cue without an end is taken to last 2 s; with no positive overlap it goes
            // nowhere.
            const double overlap = std::min(c.end < 0 ? c.start + 2 : c.end, sentences_[i].end) -
                                   std::max(c.start, sentences_[i].start);
            if (overlap > bestOverlap) {
                bestOverlap = overlap;
                best = i;
            }
        }
        if (best >= 0) sentences_[best].chinese += c.chinese;
    }
    return true;
}

bool Importer::addTranslation() {
    if (req_.translation.isEmpty()) return true;
    if (isSubtitleName(req_.translation)) {
        const SubtitleFile file = readSubtitles(req_.translation);
        if (!file.ok) return fail(at(req_.translation, file.errorLine) + file.error);
        QList<QString> found(sentences_.size());
        for (qsizetype c = 0; c < file.cues.size(); ++c) {
            const Cue& cue = file.cues[c];
            // A translation cue without an end runs to the next cue's start, or lasts 5 s when it
            // is the last.
            const double end = cue.end >= 0               ? cue.end
                               : c + 1 < file.cues.size() ? file.cues[c + 1].start
                                                          : cue.start + 5;
            qsizetype best = -1;
            double bestOverlap = 0;
            for (qsizetype i = 0; i < sentences_.size(); ++i) {
                const double overlap =
                    std::min(end, sentences_[i].end) - std::max(cue.start, sentences_[i].start);
                if (overlap > bestOverlap) {
                    bestOverlap = overlap;
                    best = i;
                }
            }
            // The cue's Chinese is used, or its English when it has none; several cues on one
            // sentence are joined with spaces and replace its Chinese only where something was
            // found.
            const QString text = cue.chinese.isEmpty() ? cue.english : cue.chinese;
            if (best >= 0)
                found[best] += (found[best].isEmpty() ? QString() : QStringLiteral(" ")) + text;
        }
        for (qsizetype i = 0; i < sentences_.size(); ++i)
            if (!found[i].isEmpty()) sentences_[i].chinese = found[i];
        return true;
    }
    const TextInput in = readText(req_.translation);
    if (!in.ok) return fail(in.error);
    QStringList lines;
    // Blank lines are skipped; a count mismatch is only warned about, and the surplus on either
    // side stays unpaired.
    for (QString l : in.text.split(u'\n')) {
        l = l.remove(u'\r').trimmed();
        if (!l.isEmpty()) lines.append(l);
    }
    if (lines.size() != sentences_.size())
        result_.warnings.append(QStringLiteral("%1 has %2 lines for %3 sentences; they are paired "
                                               "in order")
                                    .arg(QFileInfo(req_.translation).fileName())
                                    .arg(lines.size())
                                    .arg(sentences_.size()));
    for (qsizetype i = 0; i < std::min(lines.size(), sentences_.size()); ++i)
        sentences_[i].chinese = lines[i];
    return true;
}

bool Importer::commit(const QByteArray& mp3) {
    const ProgramFolder folder(req_.folder);
    const QString& book = result_.book;
    QStringList titles;
    QString resultsText;
    // An existing list that does not parse stops the import instead of being overwritten.
    if (QFile::exists(folder.bookListPath(book))) {
        const std::optional<QString> list = TextFileStore::Load(folder.bookListPath(book));
        bool valid = false;
        if (list) titles = CaretList::parse(*list, &valid);
        if (!valid)
            return fail(QStringLiteral("SETTING/BookList/%1.dat is not a lesson list; the book "
                                       "cannot take a new lesson")
                            .arg(book));
    }
    if (titles.contains(result_.title))
        return fail(QStringLiteral("the book \"%1\" already has a lesson titled \"%2\"")
                        .arg(book, result_.title));
    QStringList results;
    bool resultsValid = false;
    if (const std::optional<QString> r = TextFileStore::Load(folder.resultsPath(book)))
        results = CaretList::parse(*r, &resultsValid);
    // e.g. a missing results file with three listed titles is rebuilt as three not-passed entries.
    if (!resultsValid || results.size() != titles.size()) {
        // Results that do not match the list are rebuilt, keeping what was passed.
        QStringList rebuilt;
        for (const QString& t : titles)
            rebuilt.append((results.contains(kPassedMark + t) ? kPassedMark : kNotPassedMark) + t);
        results = rebuilt;
    }
    // The new lesson's number is one past the lessons already listed; its file paths are built
    // from it.
    const int n = int(titles.size()) + 1;
    titles.append(result_.title);
    results.append(kNotPassedMark + result_.title);
    resultsText = CaretList::join(results);

    // Two sentences give "*e1#c1#s1#t1##\r\n*e2#c2#s2#t2##*", with times passed to secondsText as
    // whole milliseconds.
    QString lesson = QStringLiteral("*");
    for (qsizetype i = 0; i < sentences_.size(); ++i) {
        const ImportSentence& s = sentences_[i];
        lesson += s.english + u'#' + s.chinese + u'#' + secondsText(std::llround(s.start * 1000)) +
                  u'#' + secondsText(std::llround(s.end * 1000)) + QStringLiteral("##");
        lesson += i + 1 < sentences_.size() ? QStringLiteral("\r\n*") : QStringLiteral("*");
    }

    FolderTransaction t;
    t.add(folder.lessonAudioPath(book, n), mp3);
    t.add(folder.lessonTextPath(book, n), TextFileStore::toRtf(lesson));
    t.add(folder.resultsPath(book), TextFileStore::toRtf(resultsText));
    // The lesson list goes last: once it names the lesson, everything is there.
    t.add(folder.bookListPath(book), TextFileStore::toRtf(CaretList::join(titles)));
    // A cancel seen here still stops the import before anything is written.
    if (cancelled()) return false;
    QString error;
    if (!t.commit(&error)) return fail(error);
    result_.lessonNumber = n;
    return true;
}

ImportResult Importer::run() {
    result_.book = req_.book;
    if (const QString fault = bookNameFault(req_.book); !fault.isEmpty()) {
        fail(fault);
        return result_;
    }
    // Without a title, the audio file's name without its last suffix is used.
    result_.title = req_.title.isEmpty() ? QFileInfo(req_.audio).completeBaseName() : req_.title;
    bool lost = false;
    // storable must leave the title unchanged apart from spacing, so any character it would
    // replace or drop rejects the title.
    if (result_.title.contains(u'^') ||
        storable(result_.title, &lost) != result_.title.simplified() ||
        result_.title.trimmed().isEmpty()) {
        fail(QStringLiteral("the title \"%1\" cannot be used: it must not be empty, hold \"^\", "
                            "\"*\", \"#\" or characters GBK cannot store")
                 .arg(result_.title));
        return result_;
    }
    if (!QDir(req_.folder).exists()) {
        fail(QStringLiteral("the program folder %1 does not exist").arg(req_.folder));
        return result_;
    }
    report(QStringLiteral("reading the text"), 0.0);
    if (!readInputs()) return result_;

    report(QStringLiteral("decoding the audio"), 0.02);
    audio_ = decodeAudioFile(
        req_.audio, kRate,
        [this](double f) { report(QStringLiteral("decoding the audio"), 0.02 + 0.26 * f); },
        cancel_);
    if (cancelled()) {
        result_.cancelled = true;
        fail(QStringLiteral("cancelled"));
        return result_;
    }
    if (!audio_.ok) {
        fail(audio_.error);
        return result_;
    }

    // The MP3 is made on another core while the text is timed.
    std::future<QByteArray> mp3;
    // An MP3 source is kept as its own bytes through an already fulfilled future, so both branches
    // end in a future; a failed read gives empty bytes, reported after timing.
    if (audio_.isMp3) {
        QFile f(req_.audio);
        QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        std::promise<QByteArray> ready;
        ready.set_value(bytes);
        mp3 = ready.get_future();
    } else {
        mp3 =
            std::async(std::launch::async, [this] { return encodeMp3(audio_.samples, kRate, 64); });
    }
    // Subtitles are timed from their cues; a transcript or text is aligned to the audio.
    const bool timed = cues_.isEmpty() ? timeFromText() : timeFromCues();
    // Waiting here, before any return, keeps the encoder's reads of audio_.samples within the
    // Importer's life.
    const QByteArray mp3Bytes = mp3.get();
    if (cancelled()) {
        result_.cancelled = true;
        fail(QStringLiteral("cancelled"));
        return result_;
    }
    if (!timed || !addTranslation()) return result_;
    if (mp3Bytes.isEmpty()) {
        fail(QStringLiteral("the MP3 could not be made"));
        return result_;
    }
    // The decoded samples are freed before writing, as nothing after this reads them.
    audio_.samples = Samples();

    for (ImportSentence& s : sentences_) {
        s.english = storable(s.english, &lost);
        s.chinese = storable(s.chinese, &lost);
    }
    // Sentences whose English the GBK cleaning emptied are dropped.
    sentences_.removeIf([](const ImportSentence& s) { return s.english.isEmpty(); });
    if (sentences_.isEmpty()) {
        fail(at(textPath_, 0) + QStringLiteral("holds no sentence"));
        return result_;
    }
    if (lost)
        result_.warnings.append(
            QStringLiteral("characters GBK cannot store were left out of the lesson text"));

    report(QStringLiteral("writing the lesson"), 0.95);
    // commit returns false without an error on a cancel, so the cancel is recorded here.
    if (!commit(mp3Bytes)) {
        if (cancelled()) {
            result_.cancelled = true;
            result_.error = QStringLiteral("cancelled");
        }
        return result_;
    }
    result_.sentences = int(sentences_.size());
    result_.ok = true;
    report(QStringLiteral("done"), 1.0);
    return result_;
}

} // namespace

// Each call uses a fresh Importer, so no state carries over between imports.
ImportResult importLesson(const ImportRequest& request, const ImportProgress& progress,
                          const std::atomic<bool>* cancel) {
    Importer importer(request, progress, cancel);
    return importer.run();
}
