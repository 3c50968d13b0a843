/*
 * Turns a subtitle file's bytes into timed cues split into English and Chinese text.
 * parseSubtitles decodes the bytes through TextDecoding, picks an FFmpeg format from the suffix,
 * and runs checkLines to report the first malformed timing line with its number. For LRC it
 * applies and blanks the [offset:] line itself. It then feeds the UTF-8 text to FFmpeg through a
 * custom AVIOContext over an in-memory Buffer served by readBuffer and seekBuffer. Each decoded
 * packet becomes a Cue with times from pts and duration less the offset, a line from the packet's
 * byte position, and text passed through assText, stripMarkup and holdsChinese. FFmpeg objects are
 * held by unique_ptrs with the closers below, and the cues are stably sorted by start.
 */
#include "Subtitles.h"

#include "TextDecoding.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Holds the bytes handed to FFmpeg and the read position; io keeps its address, so in
// parseSubtitles it is declared before io and outlives it.
struct Buffer {
    QByteArray bytes;
    qsizetype pos = 0;
};

// Copies at most size bytes from pos and advances. When nothing is left it returns AVERROR_EOF,
// the end signal FFmpeg expects, rather than 0.
int readBuffer(void* opaque, uint8_t* out, int size) {
    auto* b = static_cast<Buffer*>(opaque);
    const qsizetype n = std::min<qsizetype>(size, b->bytes.size() - b->pos);
    if (n <= 0) return AVERROR_EOF;
    std::memcpy(out, b->bytes.constData() + b->pos, size_t(n));
    b->pos += n;
    return int(n);
}

int64_t seekBuffer(void* opaque, int64_t offset, int whence) {
    auto* b = static_cast<Buffer*>(opaque);
    // AVSEEK_SIZE asks for the total size without moving.
    if (whence == AVSEEK_SIZE) return b->bytes.size();
    qsizetype target = 0;
    // The AVSEEK_FORCE bit is masked off, so the seek is done the same way with or without it.
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
        target = qsizetype(offset);
        break;
    case SEEK_CUR:
        target = b->pos + qsizetype(offset);
        break;
    case SEEK_END:
        target = b->bytes.size() + qsizetype(offset);
        break;
    default:
        return -1;
    }
    // A target before the start or past the end fails with -1 and leaves pos unchanged; exactly
    // the end is allowed.
    if (target < 0 || target > b->bytes.size()) return -1;
    b->pos = target;
    return target;
}

// Maps a lower-cased suffix to an FFmpeg demuxer name; nullptr leaves the format to FFmpeg's probe
// and makes checkLines check nothing.
const char* formatFor(const QString& suffix) {
    if (suffix == "srt") return "srt";
    if (suffix == "vtt") return "webvtt";
    if (suffix == "lrc") return "lrc";
    if (suffix == "ass" || suffix == "ssa") return "ass";
    return nullptr;
}

// Gives the 1-based line of a byte offset: the count of '\n' before it plus one, so an offset at
// the start of the third line gives 3. An unknown position (-1) gives 0, and offsets past the end
// are clamped.
int lineAt(const QByteArray& utf8, int64_t offset) {
    if (offset < 0) return 0;
    return int(QByteArrayView(utf8).first(std::min<qsizetype>(offset, utf8.size())).count('\n')) +
           1;
}

// FFmpeg skips what it cannot read; a learner needs to hear which line that
// was. These are the shapes of the timing lines of each format.
SubtitleFile checkLines(const QString& text, const char* format) {
    // An empty error means no fault; an unknown format also gets this.
    SubtitleFile fault;
    if (!format) return fault;
    const QStringList lines = text.split(u'\n');
    static const QRegularExpression srtTime(
        R"(^\s*\d{1,3}:\d{1,2}:\d{1,2}[,.]\d{1,3}\s*-->\s*\d{1,3}:\d{1,2}:\d{1,2}[,.]\d{1,3}(\s.*)?$)");
    static const QRegularExpression vttTime(
        R"(^\s*(\d+:)?\d{1,2}:\d{2}\.\d{3}\s+-->\s+(\d+:)?\d{1,2}:\d{2}\.\d{3}(\s.*)?$)");
    // An LRC line passes when it starts with one or more [mm:ss], [mm:ss.xx] or [mm:ss:xx] tags.
    // lrcTimeLike flags only lines that begin like a time tag, so metadata such as "[ti:talk]"
    // passes.
    static const QRegularExpression lrcTags(R"(^\s*(\[\s*\d+:\d{1,2}([.:]\d{1,3})?\s*\])+)");
    static const QRegularExpression lrcTimeLike(R"(^\s*\[\s*[\d:.]+)");
    static const QRegularExpression lrcOffset(R"(^\s*\[offset:\s*[+-]?\d+\s*\]\s*$)",
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression assDialogue(
        R"(^Dialogue:\s*[^,]*,\s*\d+:\d{2}:\d{2}[.:]\d{1,3}\s*,\s*\d+:\d{2}:\d{2}[.:]\d{1,3}\s*,([^,]*,){6})");
    static const QRegularExpression index(R"(^\s*\d+\s*$)");
    const QString f = QString::fromLatin1(format);
    bool afterIndex = false; // an SRT cue number: its times must follow
    // Starts true so that a number on the first line counts as an SRT index. After that, a number
    // counts only after a blank line, so a cue text line that is just a number is not taken for an
    // index.
    bool blankBefore = true;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r')) line.chop(1);
        // A byte-order mark would make the WEBVTT and index tests fail on the first line.
        if (i == 0 && line.startsWith(QChar(0xFEFF))) line.remove(0, 1);
        QString why;
        // Read before afterIndex is overwritten for this line, so it tells whether the previous
        // line was an index, and this line must then be the cue times.
        const bool timesDue = afterIndex;
        afterIndex = f == "srt" && blankBefore && index.match(line).hasMatch();
        blankBefore = line.trimmed().isEmpty();
        if (f == "srt" && timesDue && !srtTime.match(line).hasMatch()) {
            why = QStringLiteral("cannot read the cue times \"%1\"").arg(line.trimmed());
        } else if ((f == "srt" || f == "webvtt") && line.contains("-->")) {
            if (!(f == "srt" ? srtTime : vttTime).match(line).hasMatch())
                why = QStringLiteral("cannot read the cue times \"%1\"").arg(line.trimmed());
        } else if (f == "webvtt" && i == 0 && !line.trimmed().startsWith("WEBVTT")) {
            why = QStringLiteral("a WebVTT file begins with \"WEBVTT\"");
        } else if (f == "lrc") {
            if (line.trimmed().startsWith("[offset:", Qt::CaseInsensitive) &&
                !lrcOffset.match(line).hasMatch())
                why = QStringLiteral("cannot read the offset \"%1\"").arg(line.trimmed());
            else if (lrcTimeLike.match(line).hasMatch() && !lrcTags.match(line).hasMatch())
                why = QStringLiteral("cannot read the time tag \"%1\"").arg(line.trimmed());
        } else if (f == "ass" && line.startsWith("Dialogue:") &&
                   !assDialogue.match(line).hasMatch()) {
            why = QStringLiteral("cannot read the dialogue line \"%1\"").arg(line.trimmed());
        }
        // The first fault found is returned with its 1-based line.
        if (!why.isEmpty()) {
            fault.error = why;
            fault.errorLine = int(i + 1);
            return fault;
        }
    }
    return fault;
}

// The Text field of an ASS event as FFmpeg's decoders give it:
// ReadOrder, Layer, Style, Name, MarginL, MarginR, MarginV, Effect, Text.
QString assText(const char* event) {
    // Skips the first eight comma-separated fields and keeps the rest whole, since Text may hold
    // commas: "0,0,Default,,0,0,0,,Hello, world" gives "Hello, world". With fewer than eight
    // commas the whole event is returned.
    const QString line = QString::fromUtf8(event);
    qsizetype pos = 0;
    for (int field = 0; field < 8; ++field) {
        pos = line.indexOf(u',', pos);
        if (pos < 0) return line;
        ++pos;
    }
    return line.mid(pos);
}

struct FormatCloser {
    // avformat_close_input closes the input and frees the context.
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct IoCloser {
    void operator()(AVIOContext* io) const {
        // The I/O buffer is freed through io->buffer, which FFmpeg may have replaced, before the
        // context itself is freed.
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
};
struct CodecCloser {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};

} // namespace

// True if any character is a CJK Unified, Extension A or Compatibility ideograph; Chinese
// punctuation alone does not count.
bool holdsChinese(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF) ||
            (u >= 0xF900 && u <= 0xFAFF))
            return true;
    }
    return false;
}

QString stripMarkup(const QString& text) {
    static const QRegularExpression override(R"(\{[^}]*\})");
    static const QRegularExpression tag(R"(<[^>]*>)");
    static const QRegularExpression speaker(
        R"(^\s*(-\s+|[A-Z][A-Z .'-]{0,30}:\s+|\[[^\]]{1,30}\]\s*))");
    static const QRegularExpression blanks(R"([ \t]+)");
    QString t = text;
    // The ASS escapes \N and \n become real breaks first, so a speaker label after one is stripped
    // on its own line; \h becomes a space.
    t.replace(QStringLiteral("\\N"), QStringLiteral("\n"));
    t.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    t.replace(QStringLiteral("\\h"), QStringLiteral(" "));
    // Override blocks and tags are removed before the entities are decoded, so "&lt;i&gt;" is kept
    // as the text "<i>".
    t.remove(override);
    t.remove(tag);
    t.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    t.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    t.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    t.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    QStringList lines;
    for (QString line : t.split(u'\n')) {
        line.remove(u'\r');
        // Removes one leading label per line: "- ", an upper-case name with a colon ("JOHN: Hi"
        // gives "Hi"), or a bracketed label of up to 30 characters.
        line.remove(speaker);
        line.replace(blanks, QStringLiteral(" "));
        line = line.trimmed();
        // Lines left empty are dropped; the rest are joined with '\n'.
        if (!line.isEmpty()) lines.append(line);
    }
    return lines.join(u'\n');
}

SubtitleFile readSubtitles(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        SubtitleFile out;
        out.error = QStringLiteral("cannot be read");
        return out;
    }
    // Only the file name is passed on: its suffix chooses the format, and it is the name FFmpeg is
    // given.
    return parseSubtitles(file.readAll(), QFileInfo(path).fileName());
}

SubtitleFile parseSubtitles(const QByteArray& bytes, const QString& fileName) {
    SubtitleFile out;
    // Whitespace-only content is refused before any decoding.
    if (bytes.trimmed().isEmpty()) {
        out.error = QStringLiteral("is empty");
        return out;
    }
    const DecodedText decoded = TextDecoding::decode(bytes);
    if (!decoded.ok) {
        out.error = decoded.error;
        out.errorLine = decoded.errorLine;
        return out;
    }
    out.encoding = decoded.encoding;
    // Lower-cased, so "talk.SRT" is read as SRT.
    const char* format = formatFor(QFileInfo(fileName).suffix().toLower());
    SubtitleFile fault = checkLines(decoded.text, format);
    // The fault holds only error and errorLine; ok stays false and encoding stays empty.
    if (!fault.error.isEmpty()) return fault;

    // FFmpeg's LRC reader takes [offset:] in the wrong unit; the offset is
    // applied here instead (positive: the lines come that much earlier).
    QString text = decoded.text;
    double offset = 0;
    if (format && QByteArray(format) == "lrc") {
        static const QRegularExpression offsetLine(
            R"(^[ \t]*\[offset:\s*([+-]?\d+)\s*\][ \t]*\r?$)",
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
        // Only the first offset line is used. MultilineOption lets ^ and $ match at each line, and
        // \r? allows CRLF text.
        const QRegularExpressionMatch m = offsetLine.match(text);
        if (m.hasMatch()) {
            // Milliseconds become seconds, later subtracted from each time: [offset:-300] gives
            // -0.3, so a tag at 1.2 s starts at 1.5 s.
            offset = m.captured(1).toDouble() / 1000.0;
            // Blanked, not removed, so that line numbers stay.
            text.replace(m.capturedStart(), m.capturedLength(), QString());
        }
    }
    Buffer buffer{text.toUtf8(), 0};
    // packet->pos is a byte offset into these UTF-8 bytes, which lineAt counts in; blanking the
    // offset line kept their line count.
    const QByteArray utf8 = buffer.bytes;
    const int ioSize = 4096;
    // FFmpeg needs an av_malloc'd buffer; from here the AVIOContext owns it and IoCloser frees it.
    auto* ioBuffer = static_cast<unsigned char*>(av_malloc(ioSize));
    std::unique_ptr<AVIOContext, IoCloser> io(
        avio_alloc_context(ioBuffer, ioSize, 0, &buffer, readBuffer, nullptr, seekBuffer));
    AVFormatContext* raw = avformat_alloc_context();
    raw->pb = io.get();
    // Tells avformat_close_input to leave pb alone, since IoCloser frees it.
    raw->flags |= AVFMT_FLAG_CUSTOM_IO;
    // A null input format makes FFmpeg probe the content.
    const AVInputFormat* input = format ? av_find_input_format(format) : nullptr;
    const QByteArray name = fileName.toUtf8();
    // On failure avformat_open_input frees the context it was given, so raw is not yet handed to a
    // unique_ptr.
    if (avformat_open_input(&raw, name.constData(), input, nullptr) < 0) {
        out.error = QStringLiteral("is not a subtitle file (SRT, WebVTT, LRC, ASS/SSA)");
        return out;
    }
    // Declared after io, so it is destroyed first: the format context is closed while its I/O
    // context still exists.
    std::unique_ptr<AVFormatContext, FormatCloser> ctx(raw);
    // Its result is not checked; a failure shows up below as no subtitle stream.
    avformat_find_stream_info(ctx.get(), nullptr);
    const int stream = av_find_best_stream(ctx.get(), AVMEDIA_TYPE_SUBTITLE, -1, -1, nullptr, 0);
    if (stream < 0) {
        out.error = QStringLiteral("is not a subtitle file (SRT, WebVTT, LRC, ASS/SSA)");
        return out;
    }
    AVStream* st = ctx->streams[stream];
    const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
    if (!codec) {
        out.error = QStringLiteral("holds subtitles FFmpeg cannot decode");
        return out;
    }
    std::unique_ptr<AVCodecContext, CodecCloser> decoder(avcodec_alloc_context3(codec));
    avcodec_parameters_to_context(decoder.get(), st->codecpar);
    // Gives the decoder the packets' time base for their timings.
    decoder->pkt_timebase = st->time_base;
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0) {
        out.error = QStringLiteral("holds subtitles FFmpeg cannot decode");
        return out;
    }

    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(ctx.get(), packet) >= 0) {
        if (packet->stream_index != stream) {
            av_packet_unref(packet);
            continue;
        }
        AVSubtitle sub{};
        int got = 0;
        const double base = av_q2d(st->time_base);
        // Converts stream ticks to seconds: with a 1/1000 time base, pts 12300 is 12.3 s. A
        // missing pts counts as 0, and a missing or zero duration as -1, an open end.
        const double pts = packet->pts != AV_NOPTS_VALUE ? double(packet->pts) * base : 0.0;
        const double duration = packet->duration > 0 ? double(packet->duration) * base : -1.0;
        // Taken before decoding; the packet's byte position tells which file line the cue came
        // from.
        const int line = lineAt(utf8, packet->pos);
        if (avcodec_decode_subtitle2(decoder.get(), &sub, &got, packet) >= 0 && got) {
            QString text;
            for (unsigned r = 0; r < sub.num_rects; ++r) {
                const AVSubtitleRect* rect = sub.rects[r];
                // The ASS event is preferred; otherwise the plain text is used, with a null text
                // taken as empty.
                const QString part = rect->ass ? assText(rect->ass)
                                               : QString::fromUtf8(rect->text ? rect->text : "");
                if (!text.isEmpty()) text += u'\n';
                text += part;
            }
            // The rects are freed once their text has been copied.
            avsubtitle_free(&sub);
            Cue cue;
            // An offset that would put a cue before 0 clamps it to 0: pts 0.2 with offset 0.3
            // gives 0.
            cue.start = std::max(0.0, pts - offset);
            cue.end = duration > 0 ? std::max(0.0, pts + duration - offset) : -1;
            cue.line = line;
            QStringList english, chinese;
            for (const QString& l : stripMarkup(text).split(u'\n', Qt::SkipEmptyParts))
                (holdsChinese(l) ? chinese : english).append(l);
            cue.english = english.join(u' ');
            cue.chinese = chinese.join(u' ');
            // A cue with no text left after stripping is dropped.
            if (!cue.english.isEmpty() || !cue.chinese.isEmpty()) out.cues.append(cue);
        }
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    // Packet order need not be time order; the stable sort keeps file order among equal starts.
    std::stable_sort(out.cues.begin(), out.cues.end(),
                     [](const Cue& a, const Cue& b) { return a.start < b.start; });
    // Checked after decoding, so a file whose cues are all markup fails here.
    if (out.cues.isEmpty()) {
        out.error = QStringLiteral("holds no cue with text");
        return out;
    }
    out.ok = true;
    return out;
}
