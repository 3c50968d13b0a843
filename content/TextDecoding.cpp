/*
 * Turns the raw bytes of a text file into a QString and reports the encoding used, or where and
 * why reading failed. decode chooses the source encoding: a byte order mark first, then a full
 * UTF-8 validity scan, then uchardet's guess. Most paths end in convert, which runs iconv over the
 * whole buffer into UTF-8 and records the line of the first rejected byte. After a byte order
 * mark, error offsets and lines count from the byte after the mark, because the mark is cut off
 * before conversion.
 */
#include "TextDecoding.h"

#include <uchardet/uchardet.h>

#include <iconv.h>

#include <cerrno>
#include <memory>

namespace {

// An empty prefix always matches, and a buffer shorter than the prefix never does, so the indexing
// below stays in range.
bool startsWith(const QByteArray& bytes, std::initializer_list<unsigned char> prefix) {
    if (bytes.size() < qsizetype(prefix.size())) return false;
    qsizetype i = 0;
    for (unsigned char c : prefix)
        if (static_cast<unsigned char>(bytes[i++]) != c) return false;
    return true;
}

int lineOfOffset(const QByteArray& bytes, qsizetype offset) {
    return int(QByteArrayView(bytes).first(std::min(offset, bytes.size())).count('\n')) + 1;
}

// Whole-buffer conversion; stops at the first byte sequence the encoding
// does not allow.
DecodedText convert(const QByteArray& bytes, const char* from, const QString& label) {
    DecodedText out;
    out.encoding = label;
    const iconv_t cd = iconv_open("UTF-8", from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        out.error = QStringLiteral("this system cannot convert from %1").arg(label);
        return out;
    }
    QByteArray utf8;
    // Starts with twice the input plus 16 bytes, so most inputs fit in one iconv call; E2BIG below
    // doubles it when they do not.
    utf8.resize(bytes.size() * 2 + 16);
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char* outPtr = utf8.data();
    size_t outLeft = size_t(utf8.size());
    while (inLeft > 0) {
        // iconv returns something other than -1 only once all input is consumed, so this ends the
        // loop on success.
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != size_t(-1)) break;
        if (errno == E2BIG) {
            // The written length is saved before resizing because resize may move the buffer,
            // which would leave outPtr dangling.
            const qsizetype used = outPtr - utf8.data();
            utf8.resize(utf8.size() * 2);
            outPtr = utf8.data() + used;
            outLeft = size_t(utf8.size() - used);
            continue;
        }
        // Any other failure, whether a forbidden sequence or one cut off at the end of the input,
        // leaves in at the first byte iconv could not take.
        const qsizetype offset = in - bytes.constData();
        iconv_close(cd);
        out.errorLine = lineOfOffset(bytes, offset);
        out.error = QStringLiteral("byte %1 is not valid %2").arg(offset).arg(label);
        return out;
    }
    iconv_close(cd);
    // Drops the unused tail of the oversized buffer before the UTF-8 is read back.
    utf8.truncate(outPtr - utf8.data());
    out.text = QString::fromUtf8(utf8);
    out.ok = true;
    return out;
}

// The offset of the first byte that breaks UTF-8, or -1 when there is none.
qsizetype invalidUtf8At(const QByteArray& bytes) {
    // Scans by lead byte. C0, C1 and F5 to FF are never valid leads, and a lead whose continuation
    // bytes run past the end fails at the lead's own offset. For E4 B8 at the end of the buffer,
    // two extra bytes are needed but only one follows, so the result is 0.
    const auto* begin = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* p = begin;
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char c = *p;
        int extra = 0;
        if (c < 0x80)
            extra = 0;
        else if (c >= 0xC2 && c <= 0xDF)
            extra = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            extra = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            extra = 3;
        else
            return p - begin;
        if (end - p <= extra) return p - begin;
        for (int i = 1; i <= extra; ++i)
            if ((p[i] & 0xC0) != 0x80) return p - begin;
        // Overlong forms, surrogates and code points beyond U+10FFFF.
        if ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] >= 0xA0) ||
            (c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] >= 0x90))
            return p - begin;
        p += extra + 1;
    }
    return -1;
}

} // namespace

namespace TextDecoding {

// The order matters: a UTF-8 mark is also valid UTF-8, and FF FE is checked before uchardet could
// call the text something else.
DecodedText decode(const QByteArray& bytes) {
    if (startsWith(bytes, {0xEF, 0xBB, 0xBF}))
        return convert(bytes.mid(3), "UTF-8", QStringLiteral("UTF-8 BOM"));
    if (startsWith(bytes, {0xFF, 0xFE}))
        return convert(bytes.mid(2), "UTF-16LE", QStringLiteral("UTF-16LE BOM"));
    if (startsWith(bytes, {0xFE, 0xFF}))
        return convert(bytes.mid(2), "UTF-16BE", QStringLiteral("UTF-16BE BOM"));
    const qsizetype badUtf8 = invalidUtf8At(bytes);
    if (badUtf8 < 0) return convert(bytes, "UTF-8", QStringLiteral("UTF-8"));

    // The deleter frees the detector on every return below.
    std::unique_ptr<std::remove_pointer_t<uchardet_t>, decltype(&uchardet_delete)> detector(
        uchardet_new(), uchardet_delete);
    uchardet_handle_data(detector.get(), bytes.constData(), size_t(bytes.size()));
    uchardet_data_end(detector.get());
    // Upper-cased so that comparisons ignore the case of the detector's name. An empty guess means
    // the detector gave none.
    const QByteArray guess = QByteArray(uchardet_get_charset(detector.get())).toUpper();
    // This result keeps ok false. The offset comes from the earlier scan, not from uchardet.
    if (guess == "UTF-8") {
        // Mostly UTF-8 with a broken sequence: said where, rather than guessed.
        DecodedText out;
        out.encoding = QStringLiteral("UTF-8");
        out.errorLine = lineOfOffset(bytes, badUtf8);
        out.error = QStringLiteral("byte %1 is not valid UTF-8").arg(badUtf8);
        return out;
    }
    // GBK is a subset of GB18030, and a short GBK text is often reported as
    // GB2312 or as a single-byte Western code page: Chinese material that is
    // neither Unicode nor Big5 is read as GB18030.
    if (guess.startsWith("BIG5") || guess == "EUC-TW")
        return convert(bytes, "BIG5-HKSCS", QStringLiteral("BIG5"));
    // The guessed name is passed straight to iconv as the source encoding.
    if (guess.startsWith("UTF-16") || guess.startsWith("UTF-32"))
        return convert(bytes, guess.constData(), QString::fromLatin1(guess));
    if (guess.isEmpty() || guess == "GB18030" || guess == "GB2312" || guess == "GBK" ||
        guess == "HZ-GB-2312" || guess.startsWith("WINDOWS-") || guess.startsWith("ISO-8859") ||
        guess.startsWith("IBM") || guess.startsWith("MAC")) {
        // GB18030 is tried first for these guesses. If it fails on a guessed Western, IBM or Mac
        // code page, the guessed name is tried next. With no guess or a GB guess, the GB18030
        // failure is returned as it is.
        DecodedText gb = convert(bytes, "GB18030", QStringLiteral("GB18030"));
        if (gb.ok || guess.isEmpty() || guess.startsWith("GB")) return gb;
    }
    DecodedText other = convert(bytes, guess.constData(), QString::fromLatin1(guess));
    // errorLine is at least 1 whenever a byte was rejected, so 0 here means iconv could not open
    // the guessed encoding at all.
    if (!other.ok && other.errorLine == 0)
        other.error = QStringLiteral("the text encoding could not be recognised");
    return other;
}

} // namespace TextDecoding
