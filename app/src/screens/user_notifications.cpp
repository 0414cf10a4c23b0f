#include "screens/user_notifications.h"

#include "api/server_api_exception.h"
#include "widgets/navigation_utils.h"
#include "services/platform/kiosk_platform_service.h"
#include "services/registry/service_registry.h"
#include "widgets/notices/connection_watcher.h"
#include "widgets/notifications/notification_dialog.h"

#include <QDateTime>
#include <algorithm>

namespace kiosk {

namespace {

// The exception's detail for the log; its type where it carries none.
QString detailText(const ServerApiException& error) {
    return error.detail().value_or(error.typeName());
}

} // namespace

UserNotifications::UserNotifications(HomeScreen home, QObject* parent)
    : QObject(parent), m_home(std::move(home)), m_screen(m_home.state) {}

UserNotifications::~UserNotifications() = default;

QCoro::Task<> UserNotifications::initLocalNotifications() {
    QPointer<UserNotifications> self(this);
    ServiceRegistry& services = ServiceRegistry::of(m_screen);
    const QString userName = co_await services.platformService().getLoggedInUserName();
    if (!self)
        co_return;
    m_userName = userName;
    // The service outlives the home screen: a click that arrives after it has gone finds nobody.
    // A named handler: g++ 12 destroys a capturing lambda built inside a co_await expression twice.
    LocalNotificationsService::ClickHandler onClick = [self](const NotificationResponseModel& response) {
        if (self)
            self->onNotificationClicked(response);
    };
    co_await services.localNotificationsService().init(std::move(onClick));
}

void UserNotifications::startUpdateUserNotifications() {
    if (m_updateRequested)
        return;
    m_updateRequested = true;
    if (m_updateRunning)
        return; // the running loop picks the request up
    runUpdates();
}

QCoro::Task<> UserNotifications::runUpdates() {
    QPointer<UserNotifications> self(this);
    const PrefixLogger log = m_log;
    m_updateRunning = true;
    do {
        m_updateRequested = false;
        // Whatever way a refresh ends, the loop goes on and the flags are reset, so later
        // refreshes still run.
        try {
            co_await _updateUserNotifications();
        } catch (const std::exception& error) {
            log.e(QStringLiteral("Failed to update user notifications"), error);
        }
        if (!self)
            co_return;
    } while (m_updateRequested);
    m_updateRunning = false;
}

QCoro::Task<> UserNotifications::_updateUserNotifications() {
    QPointer<UserNotifications> self(this);
    const PrefixLogger log = m_log;
    ServiceRegistry& services = ServiceRegistry::of(m_screen);
    ServerApi& api = ServiceRegistry::of(m_screen).serverApi();
    LocalNotificationsService& desktop = services.localNotificationsService();

    const QString userName = co_await services.platformService().getLoggedInUserName();
    if (!self)
        co_return;

    // A daemon that does not answer is asked again at once: every attempt waits out the answer
    // time limit, and the connection's own event queues one more refresh when it returns.
    std::optional<GetUserNotificationsResponse> response;
    while (!response) {
        try {
            response = co_await api.getUserNotifications(userName);
        } catch (const ServerApiException& error) {
            log.e(QStringLiteral("Failed to fetch user notifications: ") + detailText(error));
            if (!dynamic_cast<const ServerApiTimeoutException*>(&error))
                co_return;
        }
        if (!self)
            co_return;
    }

    m_pending.clear();
    const QDateTime now = QDateTime::currentDateTime();
    for (const UserNotificationMessage& message : response->notifications) {
        // One notification the kiosk cannot read must not hide the others, nor stop later
        // refreshes: it is logged and skipped.
        try {
            const int id = checkedNotificationId(message.messageId);
            NotificationModel notification = NotificationModel::fromJson(message.jsonMessage);
            if (notification.isExpiredAt(now)) {
                log.i(QStringLiteral("Discarding expired notification ") + notification.toString());
                continue;
            }
            const auto same = std::find_if(m_pending.begin(), m_pending.end(),
                                           [id](const auto& entry) { return entry.first == id; });
            if (same != m_pending.end())
                same->second = std::move(notification);
            else
                m_pending.append({id, std::move(notification)});
        } catch (const InvalidNotificationException& error) {
            log.w(QStringLiteral("Skipping user notification %1").arg(message.messageId), error);
        }
    }

    const QList<int> active = co_await desktop.getActiveNotifications();
    if (!self)
        co_return;
    for (int id : active) {
        // Expired, acknowledged elsewhere or withdrawn by the administrator. The outcomes of the
        // user's own requests are not the daemon's to withdraw.
        if (!pendingNotification(id) && !filesetOfRequestOutcomeNotification(id)) {
            co_await desktop.cancelNotification(id);
            if (!self)
                co_return;
        }
    }

    // A copy: the list may change while a post is under way (a click, the next refresh).
    const QList<std::pair<int, NotificationModel>> pending = m_pending;
    for (const auto& [id, notification] : pending) {
        if (active.contains(id) || m_openNotificationIds.contains(id))
            continue;
        // The desktop notification carries the author as its title; the title itself is only
        // shown in the dialog.
        co_await desktop.showNotification(id, notification.author, notification.body);
        if (!self)
            co_return;
    }
}

void UserNotifications::onNotificationClicked(const NotificationResponseModel& response) {
    if (const std::optional<qint64> filesetId = filesetOfRequestOutcomeNotification(response.id))
        showFilesetDetails(*filesetId);
    else
        handleClick(response.id);
}

QCoro::Task<> UserNotifications::showFilesetDetails(qint64 filesetId) {
    QPointer<UserNotifications> self(this);
    if (const QPointer<DesktopWindowManager> windowManager = m_home.windowManager ? m_home.windowManager() : nullptr) {
        co_await windowManager->show();
        if (windowManager)
            co_await windowManager->focus();
    }
    if (!self || !m_screen)
        co_return;
    Navigator& navigator = Navigator::of(m_screen);
    navigator.redirectToHomeScreen();
    // A locked device keeps its dialog on top; the fileset's page opens only above the home page.
    if (navigator.depth() > 1)
        co_return;
    co_await HomeScreenUtils::pushDetailPage(m_screen, filesetId);
}

QCoro::Task<> UserNotifications::handleClick(int id) {
    QPointer<UserNotifications> self(this);
    const std::optional<NotificationModel> notification = pendingNotification(id);
    // Gone meanwhile (a refresh dropped it): nothing to show, nothing to acknowledge.
    if (!notification)
        co_return;

    if (const QPointer<DesktopWindowManager> windowManager = m_home.windowManager ? m_home.windowManager() : nullptr) {
        co_await windowManager->show();
        if (windowManager)
            co_await windowManager->focus();
        if (!self)
            co_return;
    }

    m_openNotificationIds.append(id);
    const bool shown = co_await showNotification(m_screen, *notification);
    // The home screen went away: its notifications with it. A notification whose dialog never
    // opened was not read and is not acknowledged.
    if (!self || !shown)
        co_return;
    removePending(id);
    m_openNotificationIds.removeOne(id);

    // The window was opened only for the notification: an empty kiosk goes back to the tray.
    const bool hasFilesets = m_home.hasFilesets && m_home.hasFilesets();
    if (!hasFilesets && m_openNotificationIds.isEmpty()) {
        if (const QPointer<DesktopWindowManager> windowManager = m_home.windowManager ? m_home.windowManager() : nullptr) {
            co_await windowManager->close();
            if (!self)
                co_return;
        }
    }
    co_await acknowledge(id);
}

QCoro::Task<> UserNotifications::acknowledge(int id) {
    const QString userName = m_userName;
    const PrefixLogger log = m_log;
    try {
        co_await ServiceRegistry::of(m_screen).serverApi().ackUserNotification(userName, id);
    } catch (const ServerApiException& error) {
        log.e(QStringLiteral("Failed to ack message ID %1 for user %2: %3").arg(id).arg(userName, detailText(error)));
    }
}

std::optional<NotificationModel> UserNotifications::pendingNotification(int id) const {
    for (const auto& [pendingId, notification] : m_pending) {
        if (pendingId == id)
            return notification;
    }
    return std::nullopt;
}

void UserNotifications::removePending(int id) {
    m_pending.removeIf([id](const auto& entry) { return entry.first == id; });
}

} // namespace kiosk
