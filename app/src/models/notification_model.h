#pragma once

// One administrator notice for the logged-in user, decoded from the text a daemon message carries.
//
//   for (const UserNotificationMessage& message : response.notifications) {
//       try {
//           const int id = checkedNotificationId(message.messageId);
//           const NotificationModel notification = NotificationModel::fromJson(message.jsonMessage);
//           if (notification.isExpiredAt(QDateTime::currentDateTime())) ...
//       } catch (const InvalidNotificationException& error) { ... skip it, log error ... }
//   }

#include "utils/kiosk_exception.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace kiosk {

// A notification the kiosk cannot show: its text is no JSON object of the expected keys, its
// expiry is no date-time, or its id does not fit the desktop notification facility.
class InvalidNotificationException : public KioskException {
public:
    using KioskException::KioskException;
    QString typeName() const override { return QStringLiteral("InvalidNotificationException"); }
};

struct NotificationModel {
    QString title;
    QString body;
    QString author;
    QString url;
    QString urlLabel;
    std::optional<QDateTime> expiresAt; // local time; none: the notification does not expire

    // Decodes the JSON object in jsonMessage: the texts trimmed ("" when absent or null),
    // "expires_at" as an ISO-8601 date-time (local time when it names no zone).
    // Throws InvalidNotificationException.
    static NotificationModel fromJson(const QString& jsonMessage);

    // Whether the notification has expired at the moment now; expiring exactly now still counts
    // as valid.
    bool isExpiredAt(const QDateTime& now) const;

    // Log form: the type name only.
    QString toString() const { return QStringLiteral("NotificationModel"); }

    bool operator==(const NotificationModel&) const = default;
};

// The daemon's message id as the id of a desktop notification, which must fit a signed 32-bit
// integer. Throws InvalidNotificationException for any other id.
int checkedNotificationId(qint64 messageId);

} // namespace kiosk
