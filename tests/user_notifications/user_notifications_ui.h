#pragma once

// The kiosk's frame against the daemon simulator, with a handle on the home screen's user
// notifications.
//
//   NotificationsUi app(QStringLiteral("catalogue.json"));
//   app.sim.command(R"(notify add {"messageId": 7, "title": "Hello"})");
//   QVERIFY(app.start());
//   QTRY_VERIFY(app.acknowledged(7));

#include "common/ui_fixture.h"
#include "screens/desktop_home/desktop_home_screen_state.h"
#include "widgets/navigation_utils.h"
#include "screens/user_notifications.h"

#include <QTest>
#include <QQmlEngine>

namespace kiosk::test {

struct NotificationsUi {
    // A catalogue file of this folder; desktop notifications go to `service` when given.
    explicit NotificationsUi(const QString& catalogue, LocalNotificationsService* service = nullptr)
        : sim(UiFixture::simArguments(qEnvironmentVariable("KIOSK_SOURCE_DIR") +
                                      QStringLiteral("/tests/user_notifications/") + catalogue)),
          ui(&sim, service) {}

    // A refresh still waiting for the daemon when the session goes away would be resumed by its
    // answer timer after the session's end: every test ends with the refreshes finished.
    ~NotificationsUi() {
        if (notifications && !QTest::qWaitFor([this] { return settled(); }, 15000))
            qWarning("A notification refresh was still running at the end of the test");
    }
    NotificationsUi(const NotificationsUi&) = delete;
    NotificationsUi& operator=(const NotificationsUi&) = delete;

    // Loads the frame, whose home screen starts the notifications (init, the update events, one
    // refresh), and waits until that first refresh has reached the daemon. The session is connected
    // first, so that the first refresh need not wait out the answer time limit. False when the
    // frame did not load or the refresh never came.
    bool start() {
        if (!ui.waitForState() || !ui.loadApp())
            return false;
        home = qobject_cast<DesktopHomeScreenState*>(ui.findObject(QStringLiteral("homeState")));
        if (!home)
            return false;
        notifications = &home->userNotifications();
        return QTest::qWaitFor([this] { return requestCount() > 0; }, 10000);
    }

    Navigator& navigator() {
        return *ui.engine().singletonInstance<Navigator*>(qmlTypeId("Velbrook.Kiosk", 1, 0, "Navigator"));
    }
    // The dialog on top, when it is a notification dialog.
    QObject* topDialog() {
        QObject* content = navigator().currentContent();
        return content && content->objectName() == QLatin1String("notificationDialog") ? content : nullptr;
    }
    // The named object inside a dialog, in its object tree or among its items (a repeater's items
    // are not the dialog's children).
    static QObject* findIn(QObject* root, const QString& objectName) {
        if (!root || root->objectName() == objectName)
            return root;
        for (QObject* child : root->children()) {
            if (QObject* found = findIn(child, objectName))
                return found;
        }
        if (auto* item = qobject_cast<QQuickItem*>(root)) {
            for (QQuickItem* child : item->childItems()) {
                if (QObject* found = findIn(child, objectName))
                    return found;
            }
        }
        return nullptr;
    }
    // Clicks the named item inside the dialog on top.
    bool clickInTopDialog(const QString& objectName) {
        auto* item = qobject_cast<QQuickItem*>(findIn(topDialog(), objectName));
        if (!item || !item->isVisible())
            return false;
        QTest::mouseClick(ui.window(), Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        return true;
    }
    bool settled() const { return !notifications->updateRunning() && !notifications->updateRequested(); }
    QList<int> pendingIds() const {
        QList<int> ids;
        for (const auto& entry : notifications->pendingNotifications())
            ids.append(entry.first);
        return ids;
    }
    // The simulator recorded the acknowledgement of this notification by the test's user.
    bool acknowledged(qint64 messageId) {
        return sim.output().contains(QStringLiteral("kiosk: ackUserNotificationReq messageId=%1 username=%2")
                                         .arg(messageId)
                                         .arg(QLatin1String(FixedUserPlatformService::kUserName)));
    }
    int requestCount() { return int(sim.output().count(QStringLiteral("kiosk: getUserNotificationsReq"))); }

    SimProcess sim;
    UiFixture ui;
    DesktopHomeScreenState* home = nullptr;
    UserNotifications* notifications = nullptr; // owned by the home screen's state
};

} // namespace kiosk::test
