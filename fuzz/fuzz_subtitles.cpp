// Subtitle files a learner imports, through the encoding detection, the line
// checks and FFmpeg's subtitle demuxers and decoders: any bytes under any of
// the four names must parse or be refused, never crash, and what parses has
// cues in time order with text.

#include "Subtitles.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const char* const names[] = {"a.srt", "a.vtt", "a.lrc", "a.ass"};
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const SubtitleFile f = parseSubtitles(bytes, QString::fromLatin1(names[data[0] % 4]));
    if (f.ok == f.cues.isEmpty()) std::abort();
    if (!f.ok && f.error.isEmpty()) std::abort();
    for (qsizetype i = 0; i < f.cues.size(); ++i) {
        const Cue& c = f.cues[i];
        if (c.english.isEmpty() && c.chinese.isEmpty()) std::abort();
        if (i > 0 && f.cues[i - 1].start > c.start) std::abort();
    }
    return 0;
}
