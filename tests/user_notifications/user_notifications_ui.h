#pragma once

// The kiosk's frame with a handle on the home screen's user notifications, against a scripted
// server that the test fills with notifications, or (end to end) against the daemon simulator.
//
//   NotificationsUi app(QStringLiteral("catalogue.json"));
//   app.notify(R"({"messageId": 7, "title": "Hello"})");
//   QVERIFY(app.start());
//   QTRY_VERIFY(app.acknowledged(7));

#include "common/ui_fixture.h"
#include "screens/desktop_home/desktop_home_screen_state.h"
#include "widgets/navigation_utils.h"
#include "screens/user_notifications.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QQmlEngine>

namespace kiosk::test {

inline QString catalogueFile(const QString& name) {
    return qEnvironmentVariable("KIOSK_SOURCE_DIR") + QStringLiteral("/tests/user_notifications/") + name;
}

struct NotificationsUi {
    // The scripted server with the answers of a catalogue file of this folder.
    explicit NotificationsUi(const QString& catalogue)
        : api(std::make_unique<FakeServerApi>()), ui(*api) {
        api->loadCatalogue(catalogueFile(catalogue));
    }
    // The daemon simulator with the catalogue; desktop notifications go to `service`.
    NotificationsUi(const QString& catalogue, LocalNotificationsService* service)
        : sim(std::make_unique<SimProcess>(UiFixture::simArguments(catalogueFile(catalogue)))), ui(sim.get(), service) {}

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
    // The daemon was sent the acknowledgement of this notification by the test's user.
    bool acknowledged(qint64 messageId) {
        const QString user = QLatin1String(FixedUserPlatformService::kUserName);
        if (api)
            return api->requests.contains(QStringLiteral("ackUserNotification %1 %2").arg(user).arg(messageId));
        return sim->output().contains(
            QStringLiteral("kiosk: ackUserNotificationReq messageId=%1 username=%2").arg(messageId).arg(user));
    }
    qsizetype requestCount() {
        if (api)
            return api->calls(FakeServerApi::Operation::userNotifications);
        return sim->output().count(QStringLiteral("kiosk: getUserNotificationsReq"));
    }

    // The daemon lists a notification (replacing one with its id) and says so. The object is the
    // simulator's form: "messageId", "jsonMessage" for a raw text, "expiresInSeconds" for an expiry
    // relative to now, and otherwise the keys of the notification's own JSON document.
    void notify(const char* json) {
        QJsonObject message = QJsonDocument::fromJson(json).object();
        UserNotificationMessage notification;
        notification.messageId = message.take(QStringLiteral("messageId")).toInteger();
        notification.jsonMessage = message.take(QStringLiteral("jsonMessage")).toString();
        if (const QJsonValue seconds = message.take(QStringLiteral("expiresInSeconds")); seconds.isDouble())
            message[QStringLiteral("expires_at")] =
                QDateTime::currentDateTimeUtc().addSecs(seconds.toInteger()).toString(Qt::ISODate);
        if (notification.jsonMessage.isEmpty())
            notification.jsonMessage = QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact));
        GetUserNotificationsResponse listed = api->userNotifications();
        listed.notifications.removeIf([&](const auto& entry) { return entry.messageId == notification.messageId; });
        listed.notifications.append(notification);
        api->setUserNotifications(listed);
        api->reportNewNotifications();
    }
    // The notification's expiry passes (a minute ago), and the daemon says so.
    void expire(qint64 messageId) {
        GetUserNotificationsResponse listed = api->userNotifications();
        for (UserNotificationMessage& entry : listed.notifications) {
            if (entry.messageId != messageId)
                continue;
            QJsonObject message = QJsonDocument::fromJson(entry.jsonMessage.toUtf8()).object();
            message[QStringLiteral("expires_at")] =
                QDateTime::currentDateTimeUtc().addSecs(-60).toString(Qt::ISODate);
            entry.jsonMessage = QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact));
        }
        api->setUserNotifications(listed);
        api->reportNewNotifications();
    }
    // The daemon no longer lists the notification, and says so.
    void withdraw(qint64 messageId) {
        GetUserNotificationsResponse listed = api->userNotifications();
        listed.notifications.removeIf([&](const auto& entry) { return entry.messageId == messageId; });
        api->setUserNotifications(listed);
        api->reportNewNotifications();
    }

    std::unique_ptr<SimProcess> sim;
    std::unique_ptr<FakeServerApi> api;
    UiFixture ui;
    DesktopHomeScreenState* home = nullptr;
    UserNotifications* notifications = nullptr; // owned by the home screen's state
};

} // namespace kiosk::test
