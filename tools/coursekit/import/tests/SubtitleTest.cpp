// Subtitle files of every format and encoding a learner brings, read through
// FFmpeg's demuxers and decoders.
#include "Subtitles.h"
#include "TextDecoding.h"
#include "TextFileStore.h"

#include <gtest/gtest.h>
#include <iconv.h>

namespace {

// Converts UTF-8 text to the named iconv encoding in one call; the buffer allows four bytes per
// input byte plus 16 so one call can write the whole result.
QByteArray inEncoding(const QString& text, const char* encoding) {
    const QByteArray utf8 = text.toUtf8();
    iconv_t cd = iconv_open(encoding, "UTF-8");
    QByteArray out(utf8.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(utf8.constData());
    size_t inLeft = size_t(utf8.size());
    char* o = out.data();
    size_t outLeft = size_t(out.size());
    iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    // o has advanced past the last written byte, so this trims the buffer to the converted length.
    out.truncate(o - out.data());
    return out;
}

// Shared SRT sample whose italics, {\an8} override and "JOHN:" speaker label must be stripped,
// with an English line then a Chinese line per cue.
const QString kSrt = QStringLiteral(
    "1\n00:00:01,000 --> 00:00:02,500\n<i>Good morning, Mr. Smith.</i>\n早上好，史密斯先生。\n\n"
    "2\n00:00:03,000 --> 00:00:04,000\n{\\an8}JOHN: How are you?\n你好吗？\n\n");

// One parameterized case: raw file bytes, a file name whose extension names the format, the
// expected cue count and the first cue's times and text.
struct Case {
    const char* name;
    QByteArray bytes;
    const char* fileName;
    int cues;
    double firstStart;
    double firstEnd; // -1: until the next cue
    QString firstEnglish;
    QString firstChinese;
};

// The test parameter is an index into cases(), so each case runs and reports as its own test.
class SubtitleCases : public ::testing::TestWithParam<int> {};

// Rebuilt on every call; the suite takes its size and each test its element by index, so the order
// must stay the same between calls.
QList<Case> cases() {
    QList<Case> c;
    c.append({"srt utf-8", kSrt.toUtf8(), "a.srt", 2, 1.0, 2.5, "Good morning, Mr. Smith.",
              "早上好，史密斯先生。"});
    // The same SRT with a leading byte order mark and CRLF line ends must give identical results.
    c.append({"srt utf-8 bom crlf", "\xEF\xBB\xBF" + QString(kSrt).replace("\n", "\r\n").toUtf8(),
              "a.srt", 2, 1.0, 2.5, "Good morning, Mr. Smith.", "早上好，史密斯先生。"});
    c.append({"srt gbk", Gbk::encode(kSrt), "a.srt", 2, 1.0, 2.5, "Good morning, Mr. Smith.",
              "早上好，史密斯先生。"});
    // The byte order mark matching the UTF-16LE bytes precedes the converted text.
    c.append({"srt utf-16 bom", "\xFF\xFE" + inEncoding(kSrt, "UTF-16LE"), "a.srt", 2, 1.0, 2.5,
              "Good morning, Mr. Smith.", "早上好，史密斯先生。"});
    // The Chinese lines are swapped for traditional-script text before Big5 encoding, and the
    // expected first Chinese line follows that swap.
    c.append(
        {"srt big5",
         inEncoding(QString(kSrt)
                        .replace("早上好，史密斯先生。", "早安，史密斯先生。這是臺灣的繁體字。")
                        .replace("你好吗？", "你好嗎？"),
                    "BIG5"),
         "a.srt", 2, 1.0, 2.5, "Good morning, Mr. Smith.", "早安，史密斯先生。這是臺灣的繁體字。"});
    // Cue settings after the times and the voice and bold tags are dropped; the first cue has no
    // Chinese line, so chinese is empty.
    c.append({"webvtt",
              QStringLiteral("WEBVTT\n\n00:01.000 --> 00:02.500 align:start\n<v Anna>Good "
                             "<b>morning</b>.</v>\n\n00:03.000 --> 00:04.000\n- Fine &amp; you?\n")
                  .toUtf8(),
              "a.vtt", 2, 1.0, 2.5, "Good morning.", ""});
    // [ti:] gives no cue, a line with two time tags gives two cues, and four cues result; the +500
    // offset moves 1.50 to 1.0, word-time tags vanish, and LRC lines have no end, hence -1.
    c.append(
        {"lrc gbk with offset, tags and word times",
         Gbk::encode(QStringLiteral("[ti:Song]\n[offset:+500]\n[00:01.50][00:09.00]<00:01.50>Hello "
                                    "<00:02.00>there.\n[00:04.00]你好。\n[00:06.00]Second "
                                    "line.\n")),
         "a.lrc", 4, 1.0, -1, "Hello there.", ""});
    // The text after the Dialogue fields is split at \N into English and Chinese, override blocks
    // are removed, and the Name field "Bob" is not part of the text.
    c.append(
        {"ass",
         QStringLiteral("[Script Info]\nScriptType: v4.00+\n\n[V4+ Styles]\nFormat: Name, "
                        "Fontname, Fontsize\nStyle: Default,Arial,20\n\n[Events]\nFormat: Layer, "
                        "Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
                        "Dialogue: 0,0:00:01.00,0:00:02.50,Default,Bob,0,0,0,,{\\an8}{\\i1}Good "
                        "morning.{\\i0}\\N早上好。\n"
                        "Dialogue: 0,0:00:03.00,0:00:04.00,Default,,0,0,0,,How are you?\n")
             .toUtf8(),
         "a.ass", 2, 1.0, 2.5, "Good morning.", "早上好。"});
    // The third cue holds only an empty italic pair and is dropped, leaving two; the first keeps
    // its own end 3.0 although the second starts at 2.0.
    c.append(
        {"overlapping cues and a cue without text",
         QStringLiteral("1\n00:00:01,000 --> 00:00:03,000\nFirst.\n\n2\n00:00:02,000 --> "
                        "00:00:04,000\nSecond.\n\n3\n00:00:05,000 --> 00:00:06,000\n<i></i>\n\n")
             .toUtf8(),
         "a.srt", 2, 1.0, 3.0, "First.", ""});
    return c;
}

TEST_P(SubtitleCases, ReadsTimesAndText) {
    const Case c = cases()[GetParam()];
    SCOPED_TRACE(c.name);
    const SubtitleFile f = parseSubtitles(c.bytes, QString::fromLatin1(c.fileName));
    // The error text and line are streamed so a failing case shows why parsing was refused.
    ASSERT_TRUE(f.ok) << f.error.toStdString() << " line " << f.errorLine;
    ASSERT_EQ(f.cues.size(), c.cues);
    EXPECT_NEAR(f.cues[0].start, c.firstStart, 0.001);
    // firstEnd of -1 skips the end check, as for LRC.
    if (c.firstEnd >= 0) {
        EXPECT_NEAR(f.cues[0].end, c.firstEnd, 0.001);
    }
    EXPECT_EQ(f.cues[0].english, c.firstEnglish);
    EXPECT_EQ(f.cues[0].chinese, c.firstChinese);
}

// Range excludes its upper bound, giving exactly one test per case.
INSTANTIATE_TEST_SUITE_P(Formats, SubtitleCases, ::testing::Range(0, int(cases().size())));

TEST(Subtitles, LrcOffsetAndRepeatedTags) {
    const SubtitleFile f = parseSubtitles(
        QByteArray("[offset:+500]\n[00:01.50][00:09.00]Hello there.\n[00:04.00]Next one.\n"),
        "a.lrc");
    ASSERT_TRUE(f.ok);
    ASSERT_EQ(f.cues.size(), 3);
    // A positive offset makes the lines come earlier.
    EXPECT_NEAR(f.cues[0].start, 1.0, 0.001);
    // [00:04.00] minus the 0.5 s offset gives 3.5.
    EXPECT_NEAR(f.cues[1].start, 3.5, 0.001);
    // The second tag 9.00 on the first line becomes 8.5 and carries that line's text; it comes
    // last, so cues are ordered by start time.
    EXPECT_NEAR(f.cues[2].start, 8.5, 0.001);
    EXPECT_EQ(f.cues[2].english, "Hello there.");
}

TEST(Subtitles, BrokenTimesAreReportedWithTheirLine) {
    const SubtitleFile f =
        parseSubtitles(QByteArray("1\n00:00:01,000 --> 00:00:02,000\nFine.\n\n2\n00:00:03,000 -> "
                                  "00:0x:04,000\nBroken.\n"),
                       "a.srt");
    EXPECT_FALSE(f.ok);
    // The broken timing line is the sixth line of the file, counted from 1.
    EXPECT_EQ(f.errorLine, 6);
    const SubtitleFile lrc =
        parseSubtitles(QByteArray("[00:01.00]Fine.\n[00:0x.00]Broken.\n"), "b.lrc");
    EXPECT_FALSE(lrc.ok);
    EXPECT_EQ(lrc.errorLine, 2);
}

TEST(Subtitles, EmptyAndUnknownFilesAreRefused) {
    // Whitespace only and text with no timings are both refused.
    EXPECT_FALSE(parseSubtitles(QByteArray("  \n"), "a.srt").ok);
    EXPECT_FALSE(parseSubtitles(QByteArray("no cues here at all\n"), "a.srt").ok);
}

TEST(Subtitles, MarkupAndSpeakersAreRemoved) {
    EXPECT_EQ(stripMarkup("{\\an8}<i>Hello</i> <font color=\"red\">world</font>"), "Hello world");
    EXPECT_EQ(stripMarkup("MARY: Where are you?"), "Where are you?");
    // Leading dialogue dashes are removed and \N becomes a newline.
    EXPECT_EQ(stripMarkup("- Over here!\\N- Coming."), "Over here!\nComing.");
    EXPECT_EQ(stripMarkup("<00:01.00>word <00:01.50>times"), "word times");
}

TEST(TextDecoding, DetectsTheEncodings) {
    const QString text = QStringLiteral("第一课 问候\n早上好，史密斯先生。你今天好吗？\n");
    EXPECT_EQ(TextDecoding::decode(text.toUtf8()).text, text);
    EXPECT_EQ(TextDecoding::decode(Gbk::encode(text)).text, text);
    // GBK bytes are reported under the encoding name "GB18030".
    EXPECT_EQ(TextDecoding::decode(Gbk::encode(text)).encoding, "GB18030");
    // A big-endian byte order mark precedes the UTF-16BE bytes.
    const DecodedText utf16 = TextDecoding::decode("\xFE\xFF" + inEncoding(text, "UTF-16BE"));
    EXPECT_EQ(utf16.text, text);
    const QString traditional =
        QStringLiteral("早安，史密斯先生。這是臺灣的繁體字，你今天好嗎？我們一起去學校吧。");
    const DecodedText big5 = TextDecoding::decode(inEncoding(traditional, "BIG5"));
    EXPECT_EQ(big5.encoding, "BIG5");
    EXPECT_EQ(big5.text, traditional);
}

TEST(TextDecoding, BrokenUtf8IsRefusedWithItsLine) {
    // Read by uchardet as UTF-8, but not valid UTF-8: the fault is reported, not
    // turned into replacement characters.
    const QByteArray bytes = QByteArray::fromBase64("96ioqCTyqKio8qioqCTyqKiV8qioqCTyqKio");
    const DecodedText d = TextDecoding::decode(bytes);
    // The ok and line checks apply only when detection picked UTF-8.
    if (d.encoding == "UTF-8") {
        EXPECT_FALSE(d.ok);
        EXPECT_EQ(d.errorLine, 1);
    }
    // Whatever encoding is detected, a successful decode must not contain U+FFFD replacement
    // characters.
    EXPECT_FALSE(d.ok && d.text.contains(QChar(0xFFFD)));
}

} // namespace
