#pragma once

#include <QList>
#include <QString>

// One subtitle cue: its times and its text, split into the English and the
// Chinese lines, markup removed.
struct Cue {
    double start = 0;
    double end = -1; // -1: until the next cue (LRC lines have no end)
    QString english;
    QString chinese;
    int line = 0; // where the cue stands in its file, from 1
};

struct SubtitleFile {
    bool ok = false;
    QString error;
    int errorLine = 0; // 0 when the fault is not on one line
    QString encoding;
    QList<Cue> cues; // in time order; cues without text are left out
};

// Reads SRT, WebVTT, LRC (with [offset:], several time tags on a line and word
// time tags) and ASS/SSA through FFmpeg's subtitle demuxers and decoders, after
// the text has been decoded from whatever encoding it is in. The format is
// told by the file name, and by FFmpeg's probe when the name does not tell.
SubtitleFile readSubtitles(const QString& path);
SubtitleFile parseSubtitles(const QByteArray& bytes, const QString& fileName);

// The text of a cue without markup: ASS override blocks ({\an8}), HTML-like
// tags (<i>, <font>, <v Speaker>, LRC word times <00:12.30>), speaker labels
// at the start of a line ("JOHN:", "- "), with \N as a line break.
QString stripMarkup(const QString& text);
bool holdsChinese(const QString& text);
