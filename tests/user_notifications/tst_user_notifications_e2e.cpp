// A notification from the daemon simulator through a real notification daemon and back: dunst on
// a private session bus (with its own X server) shows it, its default action opens the kiosk's
// dialog, and closing the dialog sends the acknowledgement the simulator records.
#include "notifications/notification_bus.h"
#include "services/local_notification/freedesktop_notifications_service.h"
#include "user_notifications_ui.h"

#include <QCoreApplication>
#include <QTest>

using namespace kiosk;
using namespace kiosk::test;

class TestUserNotificationsEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void clickedNotificationIsReadAndAcknowledged();
    void cleanupTestCase() { m_bus.reset(); }

private:
    std::unique_ptr<NotificationBus> m_bus;
};

void TestUserNotificationsEndToEnd::initTestCase() {
    if (const QString missing = NotificationBus::missingProgram(); !missing.isEmpty())
        QSKIP(qPrintable(missing + QStringLiteral(" is not installed (scripts/setup installs it): no notification "
                                                  "daemon to test against")));
    m_bus = std::make_unique<NotificationBus>();
    const QString failure = m_bus->start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(m_bus->startDunst());
}

void TestUserNotificationsEndToEnd::clickedNotificationIsReadAndAcknowledged() {
    FreedesktopNotificationsService desktop(m_bus->connect());
    NotificationsUi app(QStringLiteral("catalogue.json"), &desktop);
    app.sim->command(QString::fromUtf8(R"(notify add {"messageId": 81, "title": "Maintenance", "author": "IT Desk", "body": "Servers down tonight", "expiresInSeconds": 3600})"));
    QVERIFY(app.start());
    QTRY_COMPARE_WITH_TIMEOUT(m_bus->displayedCount(), 1, 10000);
    QTRY_VERIFY(app.settled());
    app.ui.window()->hide();

    m_bus->dunstctl({QStringLiteral("action"), QStringLiteral("0")});
    QTRY_VERIFY_WITH_TIMEOUT(app.topDialog(), 10000);
    QVERIFY(app.ui.window()->isVisible());
    QVERIFY(!app.acknowledged(81));
    app.ui.saveScreenshot(QStringLiteral("notification-dialog-e2e"));

    QVERIFY(app.clickInTopDialog(QStringLiteral("notificationDialogAction-ok")));
    QTRY_VERIFY(app.acknowledged(81));
    QVERIFY(app.pendingIds().isEmpty());

    // The daemon no longer lists it: nothing comes back on the next refresh, which would have
    // posted it before it settled.
    app.notifications->startUpdateUserNotifications();
    QTRY_VERIFY(app.settled());
    QCOMPARE(m_bus->displayedCount(), 0);
}

QTEST_MAIN(TestUserNotificationsEndToEnd)
#include "tst_user_notifications_e2e.moc"
