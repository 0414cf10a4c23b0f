// Fileset and category icons arrive as Base64 text. What the strict decoder accepts, Qt's decoder
// must read as the same bytes, and the cache must answer what the decoder answers; the bytes
// must survive encoding and decoding again.

#include "fuzz_support.h"
#include "models/utils/icon_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kiosk;
    fuzz::logEverything();
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QByteArray> decoded = decodeBase64(text);

    // A small cache, so that entries are also dropped again.
    static IconCache cache(4096);
    if (cache.decode(text) != decoded)
        fuzz::fuzzFailure("the cache answers differently from the decoder", text);
    if (!decoded)
        return 0;
    if (decoded->isEmpty())
        fuzz::fuzzFailure("an empty icon was accepted", text);

    const auto qtDecoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!qtDecoded || *qtDecoded != *decoded)
        fuzz::fuzzFailure("Qt reads the accepted text differently", text);
    if (decodeBase64(decoded->toBase64()) != decoded)
        fuzz::fuzzFailure("decoded bytes do not survive encoding and decoding", text);
    return 0;
}
