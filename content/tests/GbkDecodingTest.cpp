// GBK decoding gives what the system's converter gives, byte pair by byte
// pair, in every context a pair can stand in; the user-defined areas come out
// as the private-use characters the encoder writes for them.
#include "TextFileStore.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <gtest/gtest.h>

#include <cerrno>
#include <iconv.h>
#include <random>

namespace {

// What iconv makes of `bytes` as one character: the character, or 0 when it
// rejects them or takes them as more or less than one.
char16_t iconvChar(iconv_t cd, const QByteArray& bytes) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char16_t units[4];
    char* out = reinterpret_cast<char*>(units);
    size_t outLeft = sizeof units;
    const size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
    if (rc == size_t(-1) || inLeft != 0 || sizeof units - outLeft != 2) return 0;
    return units[0];
}

// A reference decoder that asks iconv about every position on its own.
QString referenceDecode(iconv_t cd, const QByteArray& bytes) {
    QString out;
    for (qsizetype i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out += QChar(b);
            ++i;
            continue;
        }
        if (const char16_t c = iconvChar(cd, bytes.mid(i, 1))) {
            out += QChar(c);
            ++i;
            continue;
        }
        if (i + 1 < bytes.size()) {
            const QByteArray pair = bytes.mid(i, 2);
            char16_t c = iconvChar(cd, pair);
            // The user-defined areas: the private-use character whose bytes
            // the encoder writes as this pair.
            if (!c) {
                for (char16_t p = 0xE000; p <= 0xE765 && !c; ++p)
                    if (Gbk::encode(QString(QChar(p))) == pair) c = p;
            }
            if (c) {
                out += QChar(c);
                i += 2;
                continue;
            }
        }
        out += QChar::ReplacementCharacter;
        ++i;
    }
    return out;
}

struct Converter {
    iconv_t cd = iconv_open("UTF-16LE", "CP936");
    ~Converter() {
        if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    }
};

TEST(GbkDecoding, EveryBytePairReadsAsTheConverterReadsIt) {
    Converter c;
    ASSERT_NE(c.cd, reinterpret_cast<iconv_t>(-1));
    // The private-use characters of the user-defined areas, by their bytes.
    QHash<QByteArray, char16_t> user;
    for (char16_t p = 0xE000; p <= 0xE765; ++p) {
        bool lost = false;
        const QByteArray bytes = Gbk::encode(QString(QChar(p)), &lost);
        if (!lost) user.insert(bytes, p);
    }
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        for (int trail = 0; trail <= 0xFF; ++trail) {
            const QByteArray pair{char(lead), char(trail)};
            char16_t expected = iconvChar(c.cd, pair);
            if (!expected) expected = user.value(pair, 0);
            const QString got = Gbk::decode("a" + pair + "b");
            if (expected) {
                ASSERT_EQ(got, "a" + QString(QChar(expected)) + "b") << lead << " " << trail;
            } else {
                // Not one character: what the bytes make one by one.
                ASSERT_EQ(got, "a" + referenceDecode(c.cd, pair) + "b") << lead << " " << trail;
            }
        }
    }
}

TEST(GbkDecoding, RandomBytesReadAsTheConverterReadsThem) {
    Converter c;
    ASSERT_NE(c.cd, reinterpret_cast<iconv_t>(-1));
    std::mt19937 random(936);
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes;
        const int n = int(random() % 24);
        for (int i = 0; i < n; ++i) {
            // Mostly high bytes, so pairs and their edges are frequent.
            const unsigned r = random();
            bytes += char(r % 4 == 0 ? r % 0x80 : 0x80 + (r >> 8) % 0x80);
        }
        ASSERT_EQ(Gbk::decode(bytes), referenceDecode(c.cd, bytes)) << bytes.toHex().constData();
    }
}

TEST(GbkDecoding, TextOfManyShortRunsAsAWhole) {
    QString text;
    for (int i = 0; i < 2000; ++i)
        text += QString::fromUtf8("$word%1[w\uE000d]n. 词义%1\r\n").arg(i);
    text += "$";
    EXPECT_EQ(Gbk::decode(Gbk::encode(text)), text);
    EXPECT_EQ(TextFileStore::fromRtf(TextFileStore::toRtf(text)), text);
}

} // namespace
