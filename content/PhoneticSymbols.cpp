#include "PhoneticSymbols.h"

#include "TextFileStore.h"

#include <QHash>

namespace {

// Position i stands for U+E000 + i. Append only: a symbol's position is its
// code in every dictionary already written.
constexpr char16_t kSymbols[] = {
    u'ˈ',      u'ˌ',      u'ː',      u'ˑ',      u'ə', u'ɚ', u'ɝ', u'ɜ', u'ɪ', u'ʊ', u'ʌ',
    u'æ',      u'ɒ',      u'ɔ',      u'ɛ',      u'ɐ', u'ʃ', u'ʒ', u'ŋ', u'ð', u'ɹ', u'ɾ',
    u'ʔ',      u'ɫ',      u'ɬ',      u'ʍ',      u'ɵ', u'ɘ', u'ɨ', u'ʉ', u'ɯ', u'ᵻ', u'ʧ',
    u'ʤ',      u'ɣ',      u'ʁ',      u'ç',      u'ɲ', u'ɳ', u'ʎ', u'ʂ', u'ʐ', u'ɕ', u'ʑ',
    u'ɦ',      u'ɻ',      u'ʋ',      u'ɥ',      u'ø', u'œ', u'ɶ', u'ʏ', u'ɤ', u'ɞ', u'ʕ',
    u'ɭ',      u'ɽ',      u'ʀ',      u'ʙ',      u'ɸ', u'ʰ', u'ʲ', u'ʷ', u'ˠ', u'˞', u'‿',
    u'\u0329', u'\u032F', u'\u0303', u'\u0361', u'ɑ', u'ɡ', u'θ', u'β', u'χ',
};
constexpr char16_t kFirstUserChar = 0xE000;

struct Table {
    QHash<char16_t, char16_t> toStored;
    QHash<char16_t, char16_t> fromStored;
    Table() {
        for (std::size_t i = 0; i < std::size(kSymbols); ++i) {
            const char16_t user = char16_t(kFirstUserChar + i);
            // A symbol GBK already holds is stored as itself; its slot only
            // decodes, for files that used it.
            if (!Gbk::canEncode(QChar(kSymbols[i]))) toStored.insert(kSymbols[i], user);
            fromStored.insert(user, kSymbols[i]);
        }
    }
};

const Table& table() {
    static const Table t;
    return t;
}

} // namespace

namespace PhoneticSymbols {

QString toStored(const QString& ipa) {
    const Table& t = table();
    QString out = ipa;
    for (QChar& c : out)
        if (const auto it = t.toStored.constFind(c.unicode()); it != t.toStored.constEnd())
            c = QChar(*it);
    return out;
}

QString fromStored(const QString& stored) {
    const Table& t = table();
    QString out = stored;
    for (QChar& c : out) {
        if (c.unicode() < kFirstUserChar || c.unicode() >= kFirstUserChar + std::size(kSymbols))
            continue;
        c = QChar(t.fromStored.value(c.unicode(), c.unicode()));
    }
    return out;
}

bool canStore(const QString& ipa) {
    return Gbk::canEncode(toStored(ipa));
}

} // namespace PhoneticSymbols
