#include "models/notification_model.h"

#include "models/utils/json_record_reader.h"
#include "models/utils/json_object_parser.h"

#include <limits>

namespace kiosk {

NotificationModel NotificationModel::fromJson(const QString& jsonMessage) {
    simdjson::dom::parser parser;
    try {
        // The temporary UTF-8 bytes may go after this statement because the parser keeps its own
        // copy. The reader looks into the document that parser owns, so parser has to outlive it.
        const JsonRecordReader in(parseJsonObject(parser, jsonMessage.toUtf8()), "NotificationModel");
        const auto text = [&](const char* key) { return in.textOr(key, QString()).trimmed(); };

        // Without "expires_at" the notification does not expire: the administrator sent it to be
        // read, and treating "no date" as "expired now" would drop every such notice unseen.
        std::optional<QDateTime> expiresAt;
        if (const auto expiry = in.optionalText("expires_at")) {
            const QDateTime parsed = QDateTime::fromString(*expiry, Qt::ISODateWithMs);
            if (!parsed.isValid())
                in.fail("expires_at", QStringLiteral("not an ISO-8601 date-time: ") + *expiry);
            expiresAt = parsed.toLocalTime();
        }
        return {
            .title = text("title"),
            .body = text("body"),
            .author = text("author"),
            .url = text("url"),
            .urlLabel = text("url_label"),
            .expiresAt = std::move(expiresAt),
        };
    } catch (const JsonDecodeException& error) {
        throw InvalidNotificationException(error.message());
    }
}

bool NotificationModel::isExpiredAt(const QDateTime& now) const {
    return expiresAt && *expiresAt < now;
}

int checkedNotificationId(qint64 messageId) {
    // The range is tested on the 64-bit value, before narrowing could change it: 2147483647
    // passes, 2147483648 throws.
    if (messageId < std::numeric_limits<qint32>::min() || messageId > std::numeric_limits<qint32>::max())
        throw InvalidNotificationException(
            QStringLiteral("message id %1 does not fit a notification id").arg(messageId));
    return int(messageId);
}

} // namespace kiosk
