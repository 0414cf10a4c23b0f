#pragma once

// The administrator's notifications for the logged-in user: fetched from the daemon, posted as
// desktop notifications, opened in a dialog when clicked and acknowledged once that dialog is
// closed. The home screen's state owns one for its whole life: it initialises it after the UI
// settings, starts the first refresh, and starts another on each userNotifications event.

#include "api/desktop/orbid_protocol.h"
#include "services/window/desktop_window_manager.h"
#include "models/notification_model.h"
#include "services/local_notification/local_notifications_service.h"
#include "utils/logging/logger.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <utility>

namespace kiosk {

class UserNotifications : public QObject {
    Q_OBJECT

public:
    // What the notifications need of the home screen.
    struct HomeScreen {
        // The screen's state, created by QML: its engine's registry, navigator and dialogs.
        QObject* state = nullptr;
        // The window wrapper of the app root; none while the root has not handed it over.
        std::function<DesktopWindowManager*()> windowManager;
        // Whether the catalogue holds at least one fileset.
        std::function<bool()> hasFilesets;
    };

    explicit UserNotifications(HomeScreen home, QObject* parent = nullptr);
    ~UserNotifications() override;

    // Reads the user name for acknowledgements and starts listening to clicks on desktop
    // notifications.
    QCoro::Task<> initLocalNotifications();

    // Starts a refresh, or queues one behind the running refresh; requests that arrive meanwhile
    // fold into that one. Callers do not wait.
    void startUpdateUserNotifications();

    // One refresh: fetch, drop what is invalid or expired, withdraw and post desktop notifications.
    QCoro::Task<> _updateUserNotifications();

    // The user clicked the desktop notification with this id: an administrator's notification opens
    // its dialog, the outcome of a request the fileset's details page.
    void onNotificationClicked(const NotificationResponseModel& response);

    // The valid notifications of the last refresh by message id, in the daemon's order, less those
    // whose dialog was closed since.
    const QList<std::pair<int, NotificationModel>>& pendingNotifications() const { return m_pending; }
    // Ids whose dialog is open now.
    const QList<int>& openNotificationIds() const { return m_openNotificationIds; }
    bool updateRequested() const { return m_updateRequested; }
    bool updateRunning() const { return m_updateRunning; }

private:
    QCoro::Task<> runUpdates();
    QCoro::Task<> handleClick(int id);
    QCoro::Task<> showFilesetDetails(qint64 filesetId);
    QCoro::Task<> acknowledge(int id);
    std::optional<NotificationModel> pendingNotification(int id) const;
    void removePending(int id);

    HomeScreen m_home;
    QPointer<QObject> m_screen;
    PrefixLogger m_log{QStringLiteral("[Desktop Home Screen] ")};
    QString m_userName;
    QList<std::pair<int, NotificationModel>> m_pending;
    QList<int> m_openNotificationIds;
    bool m_updateRequested = false;
    bool m_updateRunning = false;
};

} // namespace kiosk
