#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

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

// The desktop's own notification service, reached over the session bus.
std::unique_ptr<LocalNotificationsService> createRealLocalNotificationsService();

} // namespace kiosk
