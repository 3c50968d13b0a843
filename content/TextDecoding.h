#pragma once

#include <QByteArray>
#include <QString>

// Text a learner brings along (subtitles, transcripts, translations) comes in
// whatever encoding the tool that wrote it chose. The encoding is detected,
// never assumed: a byte order mark decides first, then valid UTF-8, then
// uchardet's guess among the encodings Chinese material uses.
struct DecodedText {
    bool ok = false;
    QString text;      // line breaks as they were (CR LF kept)
    QString encoding;  // "UTF-8", "UTF-8 BOM", "UTF-16LE BOM", "GB18030", "BIG5", ...
    QString error;     // why the bytes could not be read, when !ok
    int errorLine = 0; // 1-based line of the first undecodable byte, 0 when none
};

namespace TextDecoding {
DecodedText decode(const QByteArray& bytes);
} // namespace TextDecoding
