#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace kiosk {

// The user's click on one of the kiosk's desktop notifications.
struct NotificationResponseModel {
    int id = 0; // the id the notification was posted with

    bool operator==(const NotificationResponseModel&) const = default;
};

// Desktop notifications of the operating system, identified by the daemon's message ids.
class LocalNotificationsService {
public:
    using ClickHandler = std::function<void(const NotificationResponseModel&)>;

    virtual ~LocalNotificationsService() = default;

    // Prepares the facility; every later click on one of the kiosk's notifications calls onClick.
    virtual QCoro::Task<> init(ClickHandler onClick) = 0;

    // Posts a notification under this id, replacing one still shown under the same id. The id
    // must fit a signed 32-bit integer: throws InvalidNotificationException for any other.
    virtual QCoro::Task<> showNotification(qint64 id, QString title, QString body) = 0;

    // Withdraws the kiosk's notification with this id, if it is still shown.
    virtual QCoro::Task<> cancelNotification(int id) = 0;

    // The ids of the kiosk's notifications still shown, in ascending order.
    virtual QCoro::Task<QList<int>> getActiveNotifications() = 0;
};

// The kiosk's own notifications of finished requests are posted under the fileset revision id
// negated, apart from the daemon's message ids, which count up from 1. One fileset thus has at most
// one such notification; a newer outcome replaces it. None for a revision id outside 1 to 2^31-1.
inline std::optional<int> requestOutcomeNotificationId(qint64 filesetRevisionId) {
    if (filesetRevisionId <= 0 || filesetRevisionId > std::numeric_limits<int>::max())
        return std::nullopt;
    return -int(filesetRevisionId);
}

// The fileset revision id of a request outcome's notification id; none for a daemon message id.
inline std::optional<qint64> filesetOfRequestOutcomeNotification(int id) {
    if (id >= 0 || id == std::numeric_limits<int>::min())
        return std::nullopt;
    return -qint64(id);
}

// The desktop's own notification service, reached over the session bus.
std::unique_ptr<LocalNotificationsService> createRealLocalNotificationsService();

} // namespace kiosk
