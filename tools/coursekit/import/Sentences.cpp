/*
 * Splits text into sentences and turns transcripts and running text into TextLine records that
 * carry their 1-based file line. splitSentences collapses all whitespace and scans for end
 * punctuation. It stretches each end over any further end marks and closers that follow. It then
 * rejects an end that sits inside a token, follows a listed abbreviation or a capital initial, or
 * is followed by a lower-case letter. splitRunningText rejoins wrapped lines into paragraphs and
 * gives each sentence its paragraph's first line, while parseTranscript takes each non-blank line
 * as one sentence split at '|'; endsSentence applies the same end and abbreviation tests to the
 * tail of a single string.
 */
#include "Sentences.h"

#include <QRegularExpression>
#include <QSet>

namespace {
// Stored lower-case and without the final dot, as wordBefore returns them, so "e.g." is looked up
// as "e.g".
const QSet<QString>& abbreviations() {
    static const QSet<QString> set = {
        "mr",   "mrs", "ms",  "dr",   "prof", "st",  "jr",     "sr",   "mt",  "vs",
        "etc",  "e.g", "i.e", "cf",   "no",   "co",  "inc",    "ltd",  "a.m", "p.m",
        "fig",  "vol", "ch",  "capt", "col",  "gen", "lt",     "sgt",  "rev", "gov",
        "sen",  "rep", "jan", "feb",  "mar",  "apr", "jun",    "jul",  "aug", "sep",
        "sept", "oct", "nov", "dec",  "u.s",  "u.k", "approx", "dept", "est"};
    return set;
}

bool isCloser(QChar c) {
    return c == u'"' || c == u'\'' || c == u')' || c == u']' || c == u'”' || c == u'’' ||
           c == u'」' || c == u'』' || c == u'）';
}

bool isEnd(QChar c) {
    return c == u'.' || c == u'!' || c == u'?' || c == u'…' || c == u'。' || c == u'！' ||
           c == u'？';
}

// The word just before position `dot` (letters and inner dots), lower-cased.
QString wordBefore(const QString& text, qsizetype dot) {
    qsizetype from = dot;
    // Walks back over letters and dots only, so "Mr." gives "mr" and "3." gives an empty word.
    while (from > 0 && (text[from - 1].isLetter() || text[from - 1] == u'.'))
        --from;
    return text.mid(from, dot - from).toLower();
}
} // namespace

bool endsSentence(const QString& text) {
    qsizetype i = text.size();
    // Trailing spaces and closing quotes or brackets are passed over, so in "Go." followed by a
    // space the '.' is the character tested.
    while (i > 0 && (text[i - 1].isSpace() || isCloser(text[i - 1])))
        --i;
    if (i == 0 || !isEnd(text[i - 1])) return false;
    // Only a '.' can belong to an abbreviation; '!' and '?' always end a sentence.
    if (text[i - 1] == u'.') {
        const QString word = wordBefore(text, i - 1);
        if (abbreviations().contains(word)) return false;
    }
    return true;
}

QStringList splitSentences(const QString& input) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Every run of whitespace, line breaks included, becomes one space, so the tests below need
    // only look for ' '.
    const QString text = QString(input).replace(blanks, QStringLiteral(" ")).trimmed();
    QStringList out;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isEnd(text[i])) continue;
        qsizetype end = i + 1;
        // An end takes in further end marks and closers, so "Really?!" ends after the "!" and a
        // closing bracket stays with its sentence.
        while (end < text.size() && (isEnd(text[end]) || isCloser(text[end])))
            ++end;
        // Marks at U+3000 and above (。！？) need no space after them; '…' lies below U+3000 and is
        // treated like '.'.
        const bool chinese = text[i].unicode() >= 0x3000;
        const bool atSpace = end < text.size() && text[end] == u' ';
        if (end < text.size() && !atSpace && !chinese) continue; // "3.5", "e.g.x", "U.S.A"
        if (text[i] == u'.') {
            if (abbreviations().contains(wordBefore(text, i))) continue;
            // A single capital with a dot is an initial ("J. Smith").
            const QString word = wordBefore(text, i);
            if (word.size() == 1 && text[i - 1].isUpper()) continue;
        }
        // The next sentence starts with something other than a lower-case letter.
        qsizetype next = end;
        while (next < text.size() && (text[next] == u' ' || isCloser(text[next]) ||
                                      text[next] == u'"' || text[next] == u'“'))
            ++next;
        // A lower-case continuation, as in "Wait... then", means the mark did not end a sentence.
        if (next < text.size() && text[next].isLower()) continue;
        // start is the previous end, which points at the separating space; trimmed drops it.
        const QString sentence = text.mid(start, end - start).trimmed();
        if (!sentence.isEmpty()) out.append(sentence);
        start = end;
        // Scanning resumes at end, so marks already taken into this sentence are not looked at
        // again.
        i = end - 1;
    }
    // Text after the last end, or text with no end at all, becomes the last sentence.
    const QString rest = text.mid(start).trimmed();
    if (!rest.isEmpty()) out.append(rest);
    return out;
}

QList<TextLine> parseTranscript(const QString& text) {
    QList<TextLine> out;
    // Splitting on '\n' and removing '\r' per line handles CRLF files; blank lines are skipped but
    // still counted, so t.line matches the file.
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        line.remove(u'\r');
        if (line.trimmed().isEmpty()) continue;
        TextLine t;
        t.line = int(i + 1);
        const qsizetype bar = line.indexOf(u'|');
        if (bar >= 0) {
            t.english = line.left(bar).trimmed();
            t.chinese = line.mid(bar + 1).trimmed();
            // A third field (a note in a course source) is not part of the translation.
            const qsizetype second = t.chinese.indexOf(u'|');
            // For "Hi | 你好 | note", english is "Hi" and chinese is "你好"; a line without '|' gets
            // an empty chinese.
            if (second >= 0) t.chinese = t.chinese.left(second).trimmed();
        } else {
            t.english = line.trimmed();
        }
        out.append(t);
    }
    return out;
}

QList<TextLine> splitRunningText(const QString& text) {
    QList<TextLine> out;
    const QStringList lines = text.split(u'\n');
    QString paragraph;
    int paragraphLine = 0;
    // Appends each sentence of the paragraph gathered so far, with its first line and no Chinese,
    // then empties it; an empty paragraph adds nothing.
    const auto flush = [&] {
        for (const QString& s : splitSentences(paragraph))
            out.append({s, QString(), paragraphLine});
        paragraph.clear();
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = QString(lines[i]).remove(u'\r').trimmed();
        if (line.isEmpty()) {
            flush();
            continue;
        }
        // Set only from the paragraph's first non-blank line.
        if (paragraph.isEmpty()) paragraphLine = int(i + 1);
        // A word hyphenated at the end of a line is joined again.
        if (paragraph.endsWith(u'-') && paragraph.size() > 1 &&
            paragraph[paragraph.size() - 2].isLetter() && line[0].isLower())
            paragraph.chop(1);
        else if (!paragraph.isEmpty())
            paragraph += u' ';
        // For "infor-" followed by "mation", the hyphen is chopped and no space is added. An
        // upper-case start, or a hyphen after a non-letter, keeps the hyphen and adds a space.
        paragraph += line;
    }
    // The last paragraph has no blank line after it to flush it.
    flush();
    return out;
}
