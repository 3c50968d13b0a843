/*
 * Checks that PhoneticSymbols turns IPA transcriptions into a stored form that GBK can encode, and
 * that fromStored turns that form back into the same IPA. Symbols that GBK already holds, and
 * plain text, pass through unchanged. The stored characters sit in GBK's user-defined area, so the
 * tests also drive Gbk::encode and Gbk::decode directly over that area and over every two-byte
 * pair. One test saves and loads through TextFileStore, once as the store writes the file and once
 * as a plain GBK file, and both must give back the same text.
 */
#include "PhoneticSymbols.h"
#include "TextFileStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Shorthand that builds a QString from UTF-8 source text, so the IPA literals keep their exact
// code points.
QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Returns an empty array when the file cannot be opened, so callers see no bytes rather than an
// error.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Transcriptions as the dictionary writes them, and symbols of other accents.
const char* const kTranscriptions[] = {
    "ˈθæŋk",          "ˈmɔrnɪŋ", "ˈtʃɪldrən", "ɡoʊ",     "ˌɪntərˈnæʃənəl", "ˈmɑːnɪŋ",
    "ʒ ð ʌ ɛ ʊ ɒ ɜː", "ˈbʌtɚ",   "ˈwɔːɾɚ",    "ʔ ɫ ɐ ᵻ", "tʃ dʒ ʧ ʤ",
};

} // namespace

// For each transcription in the table, the stored form must be encodable, canStore must agree, and
// fromStored must reproduce the input exactly; `t` names the failing entry.
TEST(PhoneticSymbols, StoredTextIsGbkAndReadsBackAsIpa) {
    for (const char* t : kTranscriptions) {
        const QString ipa = u(t);
        const QString stored = PhoneticSymbols::toStored(ipa);
        EXPECT_TRUE(Gbk::canEncode(stored)) << t;
        EXPECT_TRUE(PhoneticSymbols::canStore(ipa)) << t;
        EXPECT_EQ(PhoneticSymbols::fromStored(stored), ipa) << t;
    }
}

// A string whose every character GBK can already encode comes back from toStored unchanged, and
// fromStored must not reinterpret older look-alike spellings.
TEST(PhoneticSymbols, SymbolsGbkHoldsAndPlainTextStayAsTheyAre) {
    EXPECT_EQ(PhoneticSymbols::toStored(u("ɑ ɡ θ abc 跑")), u("ɑ ɡ θ abc 跑"));
    // Older dictionaries wrote look-alike letters; they read as written.
    EXPECT_EQ(PhoneticSymbols::fromStored(u("'mo:rnIη θaeηk")), u("'mo:rnIη θaeηk"));
}

TEST(PhoneticSymbols, UserDefinedCharactersUseGbksUserArea) {
    const QByteArray bytes = Gbk::encode(PhoneticSymbols::toStored(u("ˈə")));
    // U+E000 and U+E004: lead byte AA, trail bytes A1 and A5.
    EXPECT_EQ(bytes, QByteArray("\xAA\xA1\xAA\xA5"));
    EXPECT_EQ(Gbk::decode(bytes), PhoneticSymbols::toStored(u("ˈə")));
    // The other two user-defined blocks read and write alike.
    const QChar chars[] = {QChar(0xE234), QChar(0xE4C6), QChar(0xE4C6 + 63), QChar(0xE765)};
    const QString user(chars, 4);
    EXPECT_EQ(Gbk::decode("\xF8\xA1\xA1\x40\xA1\x80\xA7\xA0"), user);
    EXPECT_EQ(Gbk::encode(user), QByteArray("\xF8\xA1\xA1\x40\xA1\x80\xA7\xA0"));
}

// Builds dictionary text with `$` word entries whose brackets hold stored transcriptions, and
// expects Save then Load to give back identical text.
TEST(PhoneticSymbols, RoundTripThroughTheTextFileStore) {
    QTemporaryDir dir;
    QString text = u("$thank[");
    text += PhoneticSymbols::toStored(u("θæŋk"));
    text +=
        u("]v. 感谢\r\n$morning[") + PhoneticSymbols::toStored(u("ˈmɔrnɪŋ")) + u("]n. 早晨\r\n$");
    const QString rtf = dir.filePath("Lib.dll");
    ASSERT_TRUE(TextFileStore::Save(rtf, text));
    // No '?' in the file means no character was replaced by a question mark when the text was
    // encoded.
    EXPECT_FALSE(readBytes(rtf).contains('?'));
    EXPECT_EQ(TextFileStore::Load(rtf), text);

    // A plain GBK file holds the same bytes and reads the same.
    const QString plain = dir.filePath("plain.dll");
    QFile f(plain);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Gbk::encode(text));
    f.close();
    const std::optional<QString> loaded = TextFileStore::Load(plain);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, text);
    // "$morning[" is 9 characters long, so `open` is the first character after the bracket, and
    // mid() takes everything up to the next ']', which is the stored transcription.
    const qsizetype open = loaded->indexOf(u"$morning[") + 9;
    EXPECT_EQ(PhoneticSymbols::fromStored(loaded->mid(open, loaded->indexOf(u']', open) - open)),
              u("ˈmɔrnɪŋ"));
}

// Walks every lead byte from 0x81 to 0xFE against every trail byte from 0x40 to 0xFE except 0x7F.
// That is 126 × 190 pairs. Each pair that decodes without a replacement character must give one
// character that encodes back to the same two bytes.
TEST(PhoneticSymbols, EveryDoubleBytePairThatDecodesEncodesBackToItself) {
    int userDefined = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            QByteArray pair;
            pair.append(char(lead)).append(char(trail));
            const QString text = Gbk::decode(pair);
            if (text.contains(QChar::ReplacementCharacter)) continue;
            ASSERT_EQ(text.size(), 1) << lead << " " << trail;
            EXPECT_EQ(Gbk::encode(text), pair) << lead << " " << trail;
            // The range 0xE000 to 0xE765 holds 0x766 = 1894 code points, which is the total
            // expected below.
            if (text[0].unicode() >= 0xE000 && text[0].unicode() <= 0xE765) ++userDefined;
        }
    }
    // The three user-defined blocks: 6 x 94 + 7 x 94 + 7 x 96 code points.
    EXPECT_EQ(userDefined, 564 + 658 + 672);
}
