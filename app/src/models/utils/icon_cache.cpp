/*
 * Decodes Base64 icon texts and remembers the results by text. IconCache::decode looks in the
 * cache first and calls decodeBase64 on a miss; that function checks the text strictly before
 * OpenSSL sees it and corrects the length afterwards. Failures are stored like successes, so a bad
 * text is neither decoded nor logged again while its entry is held.
 */
#include "icon_cache.h"

#include "utils/logging/logger.h"

#include <array>
#include <limits>
#include <openssl/evp.h>

namespace kiosk {

namespace {

// Built at compile time and indexed by unsigned char, since a negative char would index outside
// the table. "=" is left out, so padding inside the text, or a third "=" at its end, is refused.
constexpr auto isBase64Alphabet = [] {
    std::array<bool, 256> table{};
    for (char c = 'A'; c <= 'Z'; ++c)
        table[static_cast<unsigned char>(c)] = true;
    for (char c = 'a'; c <= 'z'; ++c)
        table[static_cast<unsigned char>(c)] = true;
    for (char c = '0'; c <= '9'; ++c)
        table[static_cast<unsigned char>(c)] = true;
    table['+'] = true;
    table['/'] = true;
    return table;
}();

} // namespace

std::optional<QByteArray> decodeBase64(const QByteArray& base64Text) {
    // EVP_DecodeBlock trims surrounding whitespace, accepts "=" inside the text and counts padding as
    // zero bytes, so the text is checked here first and the padding is subtracted afterwards.
    qsizetype dataLength = base64Text.size();
    qsizetype padding = 0;
    while (padding < 2 && dataLength > 0 && base64Text[dataLength - 1] == '=') {
        --dataLength;
        ++padding;
    }
    // Rounds up to whole groups of four. "QUI=" has 3 data characters and 1 padding, which fills a
    // group; "QUI==" makes 5 and is refused, while bare "QUI" is accepted.
    const qsizetype paddedLength = (dataLength + 3) / 4 * 4;
    const bool paddingFits = padding == 0 || dataLength + padding == paddedLength;
    // One character left over carries 6 bits, too few for a byte. The upper limit is there because
    // EVP_DecodeBlock takes its length as an int.
    if (dataLength == 0 || dataLength % 4 == 1 || !paddingFits ||
        paddedLength > std::numeric_limits<int>::max())
        return std::nullopt;
    for (qsizetype i = 0; i < dataLength; ++i)
        if (!isBase64Alphabet[static_cast<unsigned char>(base64Text[i])])
            return std::nullopt;

    QByteArray input = base64Text.left(dataLength);
    input.append(paddedLength - dataLength, '=');
    QByteArray output(paddedLength / 4 * 3, Qt::Uninitialized);
    const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(output.data()),
                                        reinterpret_cast<const unsigned char*>(input.constData()),
                                        static_cast<int>(paddedLength));
    if (written != output.size())
        return std::nullopt;
    // Each padding character added a zero byte: "QUI=" decodes to three bytes, of which the first
    // two, "AB", are kept.
    output.truncate(output.size() - (paddedLength - dataLength));
    return output;
}

IconCache::IconCache(qsizetype maxCost) : m_entries(maxCost) {}

IconCache& IconCache::shared() {
    static IconCache cache;
    return cache;
}

std::optional<QByteArray> IconCache::decode(const QByteArray& base64Text) {
    if (const Entry* entry = m_entries.object(base64Text))
        return entry->decoded;
    std::optional<QByteArray> decoded = decodeBase64(base64Text);
    if (!decoded)
        logger().w(QStringLiteral("Fileset icon of %1 characters is not valid Base64, showing no image")
                       .arg(base64Text.size()));
    // A text larger than the whole cache is not kept (QCache refuses it) and is decoded on every use.
    const qsizetype cost = base64Text.size() + (decoded ? decoded->size() : 0);
    // QCache takes ownership of the entry and may delete it at once, so the result is returned
    // from the local variable and not through the entry.
    m_entries.insert(base64Text, new Entry{decoded}, cost);
    return decoded;
}

} // namespace kiosk
