// Text a learner imports (subtitles, transcripts): any bytes must decode or be
// refused with a line, never crash, and valid UTF-8 must come back unchanged.

#include "TextDecoding.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const DecodedText decoded = TextDecoding::decode(bytes);
    if (!decoded.ok && decoded.error.isEmpty()) std::abort();
    if (decoded.ok && decoded.encoding == "UTF-8" && decoded.text.toUtf8() != bytes) std::abort();
    if (decoded.errorLine < 0 || decoded.errorLine > bytes.count('\n') + 1) std::abort();
    return 0;
}
