#include "GbkCodec.h"
#include "TextFileStore.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <cerrno>
#include <map>
#include <memory>
#include <string>

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// Opening an iconv descriptor loads (and closing may unload) the converter
// module, which costs far more than converting a short text. Each thread keeps
// the descriptors it has opened; the encodings used are stateless, so a reset
// before each use is all a descriptor needs.
class ConverterCache {
public:
    ~ConverterCache() { clear(); }

    iconv_t get(const char* to, const char* from) {
        std::string key = std::string(to) + '<' + from;
        auto it = open_.find(key);
        if (it == open_.end()) {
            // Only converters that exist are kept: the system has a fixed set of
            // them, while documents may name any number of unknown code pages.
            const iconv_t cd = iconv_open(to, from);
            if (cd == kNoConverter) return cd;
            it = open_.emplace(std::move(key), cd).first;
        }
        iconv(it->second, nullptr, nullptr, nullptr, nullptr);
        return it->second;
    }

private:
    void clear() {
        for (auto& entry : open_)
            iconv_close(entry.second);
        open_.clear();
    }

    std::map<std::string, iconv_t> open_;
};

iconv_t converter(const char* to, const char* from) {
    thread_local ConverterCache cache;
    return cache.get(to, from);
}

bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// GBK's user-defined areas hold no standard characters, and iconv's CP936
// rejects them. Code page 936 as Windows defines it maps them to the private
// use area U+E000..U+E765 in three blocks; the phonetic symbols of the
// dictionary (PhoneticSymbols.h) travel through the text files that way.
struct UserBlock {
    unsigned char leadFirst, leadLast, trailFirst, trailLast;
    char16_t first;
};
constexpr UserBlock kUserBlocks[] = {
    {0xAA, 0xAF, 0xA1, 0xFE, 0xE000},
    {0xF8, 0xFE, 0xA1, 0xFE, 0xE234},
    {0xA1, 0xA7, 0x40, 0xA0, 0xE4C6}, // trail 0x7F is not a trail byte
};

int trailOffset(const UserBlock& b, unsigned char trail) {
    if (b.trailFirst == 0x40) return trail < 0x7F ? trail - 0x40 : trail - 0x41;
    return trail - b.trailFirst;
}
int trailCount(const UserBlock& b) {
    return b.trailFirst == 0x40 ? 96 : 94;
}

// The private-use character of a user-defined byte pair, or 0.
char16_t userDefinedChar(unsigned char lead, unsigned char trail) {
    for (const UserBlock& b : kUserBlocks) {
        if (lead < b.leadFirst || lead > b.leadLast || trail < b.trailFirst ||
            trail > b.trailLast || trail == 0x7F)
            continue;
        return char16_t(b.first + (lead - b.leadFirst) * trailCount(b) + trailOffset(b, trail));
    }
    return 0;
}

// The byte pair of a private-use character in the user-defined areas.
bool userDefinedBytes(char16_t c, QByteArray& out) {
    for (const UserBlock& b : kUserBlocks) {
        const int size = (b.leadLast - b.leadFirst + 1) * trailCount(b);
        if (c < b.first || c >= b.first + size) continue;
        const int k = c - b.first;
        int trail = b.trailFirst + k % trailCount(b);
        if (b.trailFirst == 0x40 && trail >= 0x7F) ++trail;
        out.append(char(b.leadFirst + k / trailCount(b)));
        out.append(char(trail));
        return true;
    }
    return false;
}

} // namespace

namespace Gbk {

// Code page 936 decoded through a table of what iconv makes of every byte
// pair, read from iconv once per process (a few hundred calls, well under a
// millisecond). Decoding call by call costs iconv's set-up per run of
// non-ASCII bytes, and a dictionary is many thousands of short runs.
class Cp936Table {
public:
    // Null when the system has no CP936 converter.
    static const Cp936Table* instance() {
        static const std::unique_ptr<Cp936Table> table = build();
        return table.get();
    }

    // The character of a lead byte 0x81..0xFE and its trail byte, or 0 when
    // iconv rejects the pair.
    char16_t pair(unsigned char lead, unsigned char trail) const {
        return pairs_[size_t(lead - 0x80) * 256 + trail];
    }
    // The character of a byte that stands alone (0x80), or 0.
    char16_t single(unsigned char byte) const { return byte == 0x80 ? single80_ : 0; }

private:
    static std::unique_ptr<Cp936Table> build() {
        const iconv_t cd = iconv_open("UTF-16LE", "CP936");
        if (cd == kNoConverter) return nullptr;
        auto table = std::make_unique<Cp936Table>();
        bool sound = true;
        for (int lead = 0x81; lead <= 0xFE && sound; ++lead)
            sound = table->readRow(cd, (unsigned char)lead);
        if (sound) sound = table->readSingle(cd);
        iconv_close(cd);
        return sound ? std::move(table) : nullptr;
    }

    // Every trail byte 0x40..0xFE (but 0x7F) after `lead`, in one buffer; a
    // rejected pair is skipped and the rest converted on. False when iconv
    // does not take the pairs one character each, as code page 936 does.
    bool readRow(iconv_t cd, unsigned char lead) {
        char bytes[2 * 190];
        int n = 0;
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            bytes[n++] = char(lead);
            bytes[n++] = char(trail);
        }
        char* in = bytes;
        size_t inLeft = size_t(n);
        while (inLeft > 0) {
            char16_t units[190];
            char* out = reinterpret_cast<char*>(units);
            size_t outLeft = sizeof units;
            char* const start = in;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            const size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
            const size_t consumed = size_t(in - start);
            const size_t produced = (sizeof units - outLeft) / 2;
            if (consumed % 2 != 0 || produced != consumed / 2) return false;
            for (size_t k = 0; k < produced; ++k)
                pairs_[size_t(lead - 0x80) * 256 + (unsigned char)start[2 * k + 1]] = units[k];
            if (rc == size_t(-1)) {
                if (inLeft < 2 || errno == E2BIG) return false;
                in += 2; // a pair iconv rejects: left at 0
                inLeft -= 2;
            }
        }
        return true;
    }

    // Only 0x80 may stand alone; every other byte above ASCII must start a
    // pair, or the table would not describe what iconv does.
    bool readSingle(iconv_t cd) {
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            // A space is no trail byte: the byte stands alone or is rejected.
            char bytes[2] = {char(byte), ' '};
            char* in = bytes;
            size_t inLeft = 2;
            char16_t units[4];
            char* out = reinterpret_cast<char*>(units);
            size_t outLeft = sizeof units;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            const size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
            const size_t produced = (sizeof units - outLeft) / 2;
            if (rc != size_t(-1)) {
                if (byte != 0x80 || produced != 2 || units[1] != u' ' || units[0] == 0)
                    return false;
                single80_ = units[0];
            } else if (in != bytes) {
                return false;
            }
        }
        return true;
    }

    std::array<char16_t, 128 * 256> pairs_{};
    char16_t single80_ = 0;
};

Decoder::Decoder(int codePage) : codePage_(codePage), cd_(kNoConverter) {
    if (codePage == 65001) return;
    const QByteArray name = "CP" + QByteArray::number(codePage);
    if (codePage == 936 && (table_ = Cp936Table::instance())) return;
    cd_ = converter("UTF-16LE", name.constData());
    if (cd_ == kNoConverter && codePage != 1252) fallback_ = new Decoder(1252);
}

// The same result as the converter would give, from the table.
void Decoder::decodeByTable(const char* bytes, qsizetype size, QString& out) {
    const Cp936Table* table = table_;
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    qsizetype i = 0;
    while (i < size) {
        if (in[i] < 0x80) {
            qsizetype run = i + 1;
            while (run < size && in[run] < 0x80)
                ++run;
            out.append(QLatin1StringView(bytes + i, run - i));
            i = run;
            continue;
        }
        if (const char16_t c = table->single(in[i])) {
            out.append(QChar(c));
            ++i;
            continue;
        }
        if (i + 1 < size) {
            char16_t c = 0;
            if (in[i] >= 0x81 && in[i] <= 0xFE) c = table->pair(in[i], in[i + 1]);
            if (!c) c = userDefinedChar(in[i], in[i + 1]);
            if (c) {
                out.append(QChar(c));
                i += 2;
                continue;
            }
        }
        // An invalid or truncated sequence: one replacement character for its
        // first byte, then on with the next byte.
        out.append(QChar::ReplacementCharacter);
        ++i;
    }
}

Decoder::~Decoder() {
    delete fallback_;
}

void Decoder::decodeAppend(const char* bytes, qsizetype size, QString& out) {
    if (size <= 0) return;
    if (codePage_ == 65001) {
        out.append(QString::fromUtf8(bytes, size));
        return;
    }
    if (table_) {
        decodeByTable(bytes, size, out);
        return;
    }
    if (fallback_) {
        fallback_->decodeAppend(bytes, size, out);
        return;
    }
    if (cd_ == kNoConverter) {
        out.append(QString::fromLatin1(bytes, size));
        return;
    }

    char16_t buffer[512];
    char* in = const_cast<char*>(bytes);
    size_t inLeft = size_t(size);
    while (inLeft > 0) {
        // ASCII reads the same in every code page we accept: copy it directly.
        if (static_cast<unsigned char>(*in) < 0x80) {
            size_t run = 1;
            while (run < inLeft && static_cast<unsigned char>(in[run]) < 0x80)
                ++run;
            out.append(QLatin1StringView(in, qsizetype(run)));
            in += run;
            inLeft -= run;
            continue;
        }
        // Convert up to the next ASCII byte, so an error is found right away. A
        // double-byte character may take an ASCII trail byte.
        size_t run = 0;
        while (run < inLeft && static_cast<unsigned char>(in[run]) >= 0x80)
            ++run;
        if (run < inLeft) ++run;
        size_t runLeft = run;
        while (runLeft > 0) {
            char* outPtr = reinterpret_cast<char*>(buffer);
            size_t outLeft = sizeof buffer;
            const size_t rc = iconv(cd_, &in, &runLeft, &outPtr, &outLeft);
            out.append(QStringView(buffer, qsizetype((sizeof buffer - outLeft) / 2)));
            if (rc == size_t(-1)) {
                if (errno == E2BIG) continue;
                if (codePage_ == 936 && runLeft >= 2) {
                    const char16_t user = userDefinedChar(static_cast<unsigned char>(in[0]),
                                                          static_cast<unsigned char>(in[1]));
                    if (user) {
                        out.append(QChar(user));
                        in += 2;
                        runLeft -= 2;
                        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
                        continue;
                    }
                }
                // An invalid or truncated sequence: one replacement character for
                // its first byte, then carry on with the next byte.
                out.append(QChar::ReplacementCharacter);
                ++in;
                --runLeft;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        inLeft -= run;
    }
}

QString decodeCodePage(const QByteArray& bytes, int codePage) {
    QString out;
    if (bytes.isEmpty()) return out;
    out.reserve(bytes.size());
    Decoder(codePage).decodeAppend(bytes.constData(), bytes.size(), out);
    return out;
}

Encoder::Encoder() : to_(converter("CP936", "UTF-16LE")), back_(converter("UTF-16LE", "CP936")) {}

Encoder::~Encoder() = default;

bool Encoder::encodeChar(const char16_t* units, int len, QByteArray& out) {
    if (len == 1 && units[0] < 0x80) {
        out.append(char(units[0]));
        return true;
    }
    if (len == 1 && userDefinedBytes(units[0], out)) return true;
    if (to_ == kNoConverter || back_ == kNoConverter) return false;

    char buffer[16];
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(units));
    size_t inLeft = size_t(len) * 2;
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    const size_t rc = iconv(to_, &in, &inLeft, &outPtr, &outLeft);
    bool ok = rc == 0 && inLeft == 0;
    const size_t written = sizeof buffer - outLeft;
    if (ok) {
        char16_t check[8];
        char* backIn = buffer;
        size_t backInLeft = written;
        char* backOut = reinterpret_cast<char*>(check);
        size_t backOutLeft = sizeof check;
        const size_t brc = iconv(back_, &backIn, &backInLeft, &backOut, &backOutLeft);
        const size_t got = (sizeof check - backOutLeft) / 2;
        ok = brc != size_t(-1) && backInLeft == 0 && got == size_t(len) &&
             std::equal(check, check + got, units);
    }
    if (!ok) {
        iconv(to_, nullptr, nullptr, nullptr, nullptr);
        iconv(back_, nullptr, nullptr, nullptr, nullptr);
        return false;
    }
    out.append(buffer, qsizetype(written));
    return true;
}

QString decode(const QByteArray& bytes) {
    return decodeCodePage(bytes, 936);
}

QByteArray encode(const QString& text, bool* unencodable) {
    if (unencodable) *unencodable = false;
    QByteArray out;
    if (text.isEmpty()) return out;
    out.reserve(text.size() * 2);
    Encoder encoder;
    const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        int len = 1;
        if (isHighSurrogate(units[i]) && i + 1 < n && isLowSurrogate(units[i + 1])) len = 2;
        if (!encoder.encodeChar(units + i, len, out)) {
            out.append('?');
            if (unencodable) *unencodable = true;
        }
        i += len;
    }
    return out;
}

bool canEncode(QChar c) {
    if (c.isSurrogate()) return false;
    bool lost = false;
    encode(QString(c), &lost);
    return !lost;
}

bool canEncode(const QString& text) {
    bool lost = false;
    encode(text, &lost);
    return !lost;
}

} // namespace Gbk
