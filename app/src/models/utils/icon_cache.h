#pragma once

// Decoded fileset icons, kept by content so that a reload does not decode them again.
//
//   std::optional<QByteArray> png = IconCache::shared().decode(base64Text);  // none: not valid Base64
//
// The daemon resends every icon with every controller state and the models are rebuilt each time;
// the cache turns that into one decode per distinct icon text. It holds at most maxCost bytes (the
// Base64 texts it keeps as keys plus the decoded images) and drops the least recently used icons.

#include <QByteArray>
#include <QCache>
#include <optional>

namespace kiosk {

class IconCache {
public:
    static constexpr qsizetype defaultMaxCost = 64 * 1024 * 1024;

    explicit IconCache(qsizetype maxCost = defaultMaxCost);

    // The process-wide cache the models use.
    static IconCache& shared();

    // The bytes that base64Text encodes (standard alphabet, "=" padding optional); none, with a log
    // line the first time, when it is not valid Base64 or encodes nothing.
    std::optional<QByteArray> decode(const QByteArray& base64Text);

    // Number of distinct texts held.
    qsizetype size() const { return m_entries.size(); }

private:
    struct Entry {
        std::optional<QByteArray> decoded;
    };

    QCache<QByteArray, Entry> m_entries;
};

// Strict Base64 decoding without the cache.
std::optional<QByteArray> decodeBase64(const QByteArray& base64Text);

} // namespace kiosk
