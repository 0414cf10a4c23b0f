#pragma once

#include "services/local_notification/local_notifications_service.h"
#include "utils/logging/logger.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <optional>

namespace kiosk {

// Desktop notifications through the freedesktop notification service
// ("org.freedesktop.Notifications") on a D-Bus connection. That service assigns its own ids and
// cannot list what it shows, so the kiosk keeps the notifications it posted and that are still
// shown, by the daemon's message id, and follows their closing.
//
// Without a connected bus every call does nothing; without a notification service on the bus
// every call logs its failure and does nothing, and the service is used once one appears.
class FreedesktopNotificationsService : public QObject, public LocalNotificationsService {
    Q_OBJECT

public:
    explicit FreedesktopNotificationsService(QDBusConnection bus, QObject* parent = nullptr);

    QCoro::Task<> init(ClickHandler onClick) override;
    QCoro::Task<> showNotification(qint64 id, QString title, QString body) override;
    QCoro::Task<> cancelNotification(int id) override;
    QCoro::Task<QList<int>> getActiveNotifications() override;

private slots:
    void onActionInvoked(uint serverId, const QString& actionKey); // the only action posted is the click
    void onNotificationClosed(uint serverId, uint reason);
    void onServiceOwnerChanged(const QString& service, const QString& oldOwner, const QString& newOwner);

private:
    // The reply of a method of the notification service; none, after logging, when it failed.
    QCoro::Task<std::optional<QDBusMessage>> callService(QString method, QVariantList arguments);
    // Asks for the capabilities unless they are known; stays unknown while there is no service.
    QCoro::Task<> fetchCapabilities();
    void remember(int messageId, uint serverId);
    void forget(uint serverId);

    QDBusConnection m_bus;
    PrefixLogger m_log;
    ClickHandler m_onClick;
    std::optional<QStringList> m_capabilities;
    QMap<int, uint> m_serverIds;   // daemon message id -> the notification service's id
    QHash<uint, int> m_messageIds; // the reverse
};

} // namespace kiosk
