#include "services/local_notification/freedesktop_notifications_service.h"

#include "models/notification_model.h"

#include <QCoreApplication>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <coroutine>

namespace kiosk {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kDefaultAction = QStringLiteral("default"); // what a click on the notification invokes

// Resumes the awaiting coroutine once, when the call has its reply. The watcher belongs to
// owner, so a reply that arrives after the owner is gone resumes nothing.
class PendingCallAwaiter {
public:
    PendingCallAwaiter(QDBusPendingCall call, QObject* owner) : m_call(std::move(call)), m_owner(owner) {}

    bool await_ready() const { return m_call.isFinished(); }
    void await_suspend(std::coroutine_handle<> awaiting) {
        auto* watcher = new QDBusPendingCallWatcher(m_call, m_owner);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, awaiting] {
            watcher->deleteLater();
            awaiting.resume();
        });
    }
    QDBusMessage await_resume() const { return m_call.reply(); }

private:
    QDBusPendingCall m_call;
    QObject* m_owner;
};

} // namespace

FreedesktopNotificationsService::FreedesktopNotificationsService(QDBusConnection bus, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)), m_log(QStringLiteral("[notifications] ")) {
    if (!m_bus.isConnected())
        return;
    // The service sends these to the client that posted the notification; naming the service
    // also keeps out look-alike signals from anyone else on the bus.
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                  SLOT(onNotificationClosed(uint, uint)));
    auto* watcher = new QDBusServiceWatcher(kService, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            &FreedesktopNotificationsService::onServiceOwnerChanged);
}

QCoro::Task<> FreedesktopNotificationsService::init(ClickHandler onClick) {
    m_onClick = std::move(onClick);
    // The freedesktop service asks for no permission; its capabilities say what it can do.
    if (!m_bus.isConnected()) {
        m_log.w(QStringLiteral("No D-Bus session bus (%1): desktop notifications are not shown")
                    .arg(m_bus.lastError().message()));
        co_return;
    }
    co_await fetchCapabilities();
}

QCoro::Task<> FreedesktopNotificationsService::showNotification(qint64 id, QString title, QString body) {
    const int messageId = checkedNotificationId(id);
    co_await fetchCapabilities();
    if (!m_capabilities)
        co_return;
    // The texts are plain; a service that reads markup in the body would otherwise drop or
    // misread an administrator's "<" or "&".
    if (m_capabilities->contains(QStringLiteral("body-markup")))
        body = body.toHtmlEscaped();
    // Posting again under the same id replaces the notification still shown instead of adding one.
    // The service's default timeout applies: an expired notification counts as closed, like a
    // dismissed one.
    // Arguments are built before a co_await: g++ 12 rejects a braced list inside one.
    const QVariantList arguments{QCoreApplication::applicationName(),
                                 m_serverIds.value(messageId, 0u),
                                 QString(),
                                 title,
                                 body,
                                 QStringList{kDefaultAction, QString()},
                                 QVariantMap(),
                                 -1};
    const std::optional<QDBusMessage> reply = co_await callService(QStringLiteral("Notify"), arguments);
    if (!reply)
        co_return;
    const uint serverId = reply->arguments().value(0).toUInt();
    remember(messageId, serverId);
    m_log.v(QStringLiteral("Posted notification %1 as %2").arg(messageId).arg(serverId));
}

QCoro::Task<> FreedesktopNotificationsService::cancelNotification(int id) {
    const auto found = m_serverIds.constFind(id);
    if (found == m_serverIds.cend())
        co_return;
    const uint serverId = *found;
    // Forgotten at once, so the active list is right even while the service has not answered.
    forget(serverId);
    const QVariantList arguments{serverId};
    co_await callService(QStringLiteral("CloseNotification"), arguments);
}

QCoro::Task<QList<int>> FreedesktopNotificationsService::getActiveNotifications() {
    co_return m_serverIds.keys();
}

void FreedesktopNotificationsService::onActionInvoked(uint serverId, const QString&) {
    const auto found = m_messageIds.constFind(serverId);
    // Every notification the kiosk posted is in its record, so a click always carries its id;
    // clicks on other clients' notifications are none of the kiosk's business.
    if (found == m_messageIds.cend() || !m_onClick)
        return;
    m_log.v(QStringLiteral("Notification %1 clicked").arg(*found));
    m_onClick(NotificationResponseModel{*found});
}

void FreedesktopNotificationsService::onNotificationClosed(uint serverId, uint reason) {
    const auto found = m_messageIds.constFind(serverId);
    if (found == m_messageIds.cend())
        return;
    m_log.v(QStringLiteral("Notification %1 closed, reason %2").arg(*found).arg(reason));
    forget(serverId);
}

void FreedesktopNotificationsService::onServiceOwnerChanged(const QString&, const QString& oldOwner,
                                                            const QString& newOwner) {
    // Whoever owns the name now may offer other capabilities; a service that ended took its
    // notifications with it.
    m_capabilities.reset();
    if (oldOwner.isEmpty()) {
        m_log.i(QStringLiteral("A notification service appeared on the bus"));
        return;
    }
    m_log.i(newOwner.isEmpty() ? QStringLiteral("The notification service left the bus")
                               : QStringLiteral("Another notification service took over"));
    m_serverIds.clear();
    m_messageIds.clear();
}

QCoro::Task<std::optional<QDBusMessage>>
FreedesktopNotificationsService::callService(QString method, QVariantList arguments) {
    if (!m_bus.isConnected())
        co_return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    call.setArguments(arguments);
    // Named, not a temporary: g++ 12 destroys a temporary awaiter twice when the co_await does not
    // suspend (a call that fails at once, e.g. without a bus, is already finished).
    PendingCallAwaiter awaiter(m_bus.asyncCall(call), this);
    const QDBusMessage reply = co_await awaiter;
    if (reply.type() == QDBusMessage::ErrorMessage) {
        m_log.w(QStringLiteral("The notification service failed %1: %2: %3")
                    .arg(method, reply.errorName(), reply.errorMessage()));
        co_return std::nullopt;
    }
    co_return reply;
}

QCoro::Task<> FreedesktopNotificationsService::fetchCapabilities() {
    if (m_capabilities)
        co_return;
    const std::optional<QDBusMessage> reply =
        co_await callService(QStringLiteral("GetCapabilities"), QVariantList());
    if (!reply)
        co_return;
    m_capabilities = reply->arguments().value(0).toStringList();
    m_log.i(QStringLiteral("Notification service capabilities: ") +
            m_capabilities->join(QStringLiteral(", ")));
    if (!m_capabilities->contains(QStringLiteral("actions")))
        m_log.w(QStringLiteral("The notification service offers no actions: clicks on notifications do not "
                               "reach the kiosk"));
}

void FreedesktopNotificationsService::remember(int messageId, uint serverId) {
    // Drop what either id stood for before: a replacement may come back under a new id, and a
    // service may hand out an id again once its notification has gone.
    if (const auto previous = m_serverIds.constFind(messageId); previous != m_serverIds.cend())
        m_messageIds.remove(*previous);
    if (const auto previous = m_messageIds.constFind(serverId); previous != m_messageIds.cend())
        m_serverIds.remove(*previous);
    m_serverIds.insert(messageId, serverId);
    m_messageIds.insert(serverId, messageId);
}

void FreedesktopNotificationsService::forget(uint serverId) {
    if (const auto found = m_messageIds.constFind(serverId); found != m_messageIds.cend()) {
        m_serverIds.remove(*found);
        m_messageIds.erase(found);
    }
}

std::unique_ptr<LocalNotificationsService> createRealLocalNotificationsService() {
    return std::make_unique<FreedesktopNotificationsService>(QDBusConnection::sessionBus());
}

} // namespace kiosk
