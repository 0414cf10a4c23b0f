/*
 * Tests the desktop notification service against a real dunst daemon on a private session bus. A
 * test normally starts dunst, makes a Client on a connection of its own, posts through the service
 * and then plays the user with dunstctl. Results are read from two sides: the service's own list
 * of active ids, and what dunst shows or keeps in its history. One bus is shared by all tests,
 * while the daemon is stopped after each data row. Service calls are waited for to their end, but
 * what the daemon does on its own time is polled with QTRY_COMPARE.
 */
#include "common/log_capture.h"
#include "models/notification_model.h"
#include "notification_bus.h"
#include "services/local_notification/freedesktop_notifications_service.h"

#include <QTest>
#include <exception>
#include <limits>

using namespace kiosk;
using kiosk::test::LogCapture;
using kiosk::test::NotificationBus;

namespace {

// QCoro::waitFor never returns when the task throws; this hands the exception back instead.
// (A task cannot hold an exception_ptr itself: QCoro keeps its failure in one beside the value.)
struct Outcome {
    // Null when the task ended normally, which is what run() tests before it rethrows.
    std::exception_ptr failure;
};

// The task is taken by value so that it lives in this coroutine's own frame until it has finished.
QCoro::Task<Outcome> outcomeOf(QCoro::Task<> task) {
    try {
        co_await std::move(task);
    } catch (...) {
        co_return Outcome{std::current_exception()};
    }
    co_return Outcome{};
}

// Blocks until the task is done and throws its exception in the caller's frame, where
// QVERIFY_THROWS_EXCEPTION can catch it. In any other place an exception fails the test.
void run(QCoro::Task<> task) {
    if (const Outcome outcome = QCoro::waitFor(outcomeOf(std::move(task))); outcome.failure)
        std::rethrow_exception(outcome.failure);
}

QList<int> activeIds(LocalNotificationsService& service) {
    return QCoro::waitFor(service.getActiveNotifications());
}

} // namespace

namespace kiosk {
// QTest finds this by argument-dependent lookup, hence its place in this namespace. It frees the
// returned string itself.
char* toString(const NotificationResponseModel& response) {
    return QTest::toString(QStringLiteral("NotificationResponseModel(%1)").arg(response.id));
}
} // namespace kiosk

class TestLocalNotifications : public QObject {
    Q_OBJECT

private:
    // A service on its own connection to the bus, recording the clicks it reports.
    struct Client {
        FreedesktopNotificationsService service;
        QList<NotificationResponseModel> clicks;

        // The handler captures this, so a Client must stay where it was built; the tests keep it
        // as a local variable. Waiting for init here means that the service is ready for calls
        // once the constructor returns.
        explicit Client(QDBusConnection connection) : service(std::move(connection)) {
            run(service.init([this](const NotificationResponseModel& response) { clicks += response; }));
        }
        // Each call is finished before the next begins, so the order of the ids is the order of
        // posting, and an id given twice replaces its earlier popup.
        void post(const QList<int>& ids) {
            for (int id : ids)
                run(service.showNotification(id, QStringLiteral("Author %1").arg(id),
                                             QStringLiteral("Body")));
        }
    };

    std::unique_ptr<NotificationBus> m_bus;

private slots:
    void initTestCase() {
        // A skip in initTestCase skips every test of the class, so machines without these programs
        // report no failure.
        if (const QString missing = NotificationBus::missingProgram(); !missing.isEmpty())
            QSKIP(qPrintable(missing + QStringLiteral(" is not installed (scripts/setup installs it): no "
                                                      "notification daemon to test against")));
        m_bus = std::make_unique<NotificationBus>();
        const QString failure = m_bus->start();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
    // Runs after each data row, also after a failed one, so the next startDunst begins with no
    // popups and an empty history.
    void cleanup() { m_bus->stopDunst(); }
    void cleanupTestCase() { m_bus.reset(); }

    void postedNotificationsAreActiveAndShown_data() {
        QTest::addColumn<QList<int>>("posted");
        QTest::addColumn<QList<int>>("active");
        QTest::newRow("one") << QList<int>{7} << QList<int>{7};
        QTest::newRow("several, listed in ascending order")
            << QList<int>{30, 10, 20} << QList<int>{10, 20, 30};
        // Zero and negative numbers are ordinary message ids here, although the daemon's own ids
        // are unsigned and start above 0.
        QTest::newRow("the ends of the 32-bit range and 0")
            << QList<int>{std::numeric_limits<int>::max(), 0, std::numeric_limits<int>::min()}
            << QList<int>{std::numeric_limits<int>::min(), 0, std::numeric_limits<int>::max()};
        // Three posts leave two entries: the second 5 takes the place of the first, and dunst must
        // show two popups as well.
        QTest::newRow("the same id twice replaces the popup") << QList<int>{5, 6, 5} << QList<int>{5, 6};
    }
    void postedNotificationsAreActiveAndShown() {
        QFETCH(QList<int>, posted);
        QFETCH(QList<int>, active);
        QVERIFY(m_bus->startDunst());
        Client client(m_bus->connect());

        client.post(posted);

        QCOMPARE(activeIds(client.service), active);
        // The service's list is right as soon as post returns, but dunst draws its popups in its
        // own time, so this count is polled.
        QTRY_COMPARE(m_bus->displayedCount(), active.size());
    }

    void postedTextsReachTheServiceAsPlainText_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("bodySent");
        QTest::newRow("plain") << "IT department"
                               << "Please restart today."
                               << "Please restart today.";
        QTest::newRow("markup characters in the body") << "IT <ops>"
                                                       << "Disk < 10% & <b>low</b>"
                                                       << "Disk &lt; 10% &amp; &lt;b&gt;low&lt;/b&gt;";
        // The ampersand is escaped even where it already begins an entity: the five characters
        // given become nine, and the reader sees the five that were typed.
        QTest::newRow("an entity in the body stays text") << "Ops"
                                                          << "&amp;"
                                                          << "&amp;amp;";
    }
    void postedTextsReachTheServiceAsPlainText() {
        QFETCH(QString, title);
        QFETCH(QString, body);
        QFETCH(QString, bodySent);
        QVERIFY(m_bus->startDunst());
        Client client(m_bus->connect());

        run(client.service.showNotification(1, title, body));
        // The texts are read back from dunst's history, which a notification enters only when it
        // is closed.
        m_bus->dunstctl({QStringLiteral("close")});

        QTRY_COMPARE(activeIds(client.service), QList<int>{});
        const QJsonObject sent = m_bus->latestClosed();
        QCOMPARE(sent.value(QStringLiteral("summary")).toString(), title);
        QCOMPARE(sent.value(QStringLiteral("body")).toString(), bodySent);
        QCOMPARE(sent.value(QStringLiteral("default_action_name")).toString(), QStringLiteral("default"));
    }

    void closingInTheDesktopLeavesTheActiveList() {
        QVERIFY(m_bus->startDunst());
        Client client(m_bus->connect());
        client.post({10, 20, 30});

        m_bus->dunstctl({QStringLiteral("close")});
        QTRY_COMPARE(activeIds(client.service).size(), 2);
        // Which of the three popups dunst closes is left open; the two that remain need only be
        // among those posted.
        for (int id : activeIds(client.service))
            QVERIFY(QList<int>({10, 20, 30}).contains(id));
        QCOMPARE(m_bus->displayedCount(), 2);

        m_bus->dunstctl({QStringLiteral("close-all")});
        QTRY_COMPARE(activeIds(client.service), QList<int>{});
        // Being closed, singly or all together, must not be reported as a click.
        QVERIFY(client.clicks.isEmpty());
    }

    void closedNotificationIsPostedAnew() {
        QVERIFY(m_bus->startDunst());
        Client client(m_bus->connect());
        client.post({4});
        m_bus->dunstctl({QStringLiteral("close")});
        QTRY_COMPARE(activeIds(client.service), QList<int>{});

        client.post({4});

        QCOMPARE(activeIds(client.service), QList<int>{4});
        QTRY_COMPARE(m_bus->displayedCount(), 1);
    }

    void clickCallsTheHandlerWithTheMessageId_data() {
        QTest::addColumn<int>("id");
        QTest::newRow("small") << 42;
        QTest::newRow("largest") << std::numeric_limits<int>::max();
        QTest::newRow("negative") << -7;
    }
    void clickCallsTheHandlerWithTheMessageId() {
        QFETCH(int, id);
        QVERIFY(m_bus->startDunst());
        Client client(m_bus->connect());
        client.post({id});

        // Position 0 is the only popup on display, so this acts as a click on the notification
        // just posted.
        m_bus->dunstctl({QStringLiteral("action"), QStringLiteral("0")});

        QTRY_COMPARE(client.clicks, QList<NotificationResponseModel>{{id}});
        // The daemon's signals come in order: a second click would come before the close of the
        // notification asked for now.
        m_bus->dunstctl({QStringLiteral("close-all")});
        QTRY_COMPARE(activeIds(client.service), QList<int>{});
        QCOMPARE(client.clicks.size(), 1);
    }

    void clickAfterReplacementCarriesTheId() {
        QVERIFY(m_bus->startDunst());
        Client client(m_bus->connect());
        client.post({8});
        run(client.service.showNotification(8, QStringLiteral("Author"), QStringLiteral("Newer body")));
        QTRY_COMPARE(m_bus->displayedCount(), 1);

        m_bus->dunstctl({QStringLiteral("action"), QStringLiteral("0")});

        QTRY_COMPARE(client.clicks, QList<NotificationResponseModel>{{8}});
    }

    void cancelWithdrawsOnlyThatNotification_data() {
        QTest::addColumn<QList<int>>("posted");
        QTest::addColumn<int>("cancelled");
        QTest::addColumn<QList<int>>("active");
        QTest::newRow("the middle one") << QList<int>{1, 2, 3} << 2 << QList<int>{1, 3};
        QTest::newRow("the only one") << QList<int>{9} << 9 << QList<int>{};
        QTest::newRow("one never posted") << QList<int>{1, 2} << 5 << QList<int>{1, 2};
    }
    void cancelWithdrawsOnlyThatNotification() {
        QFETCH(QList<int>, posted);
        QFETCH(int, cancelled);
        QFETCH(QList<int>, active);
        QVERIFY(m_bus->startDunst());
        Client client(m_bus->connect());
        client.post(posted);
        // All popups must be up before the cancel. Otherwise the count could pass through the
        // expected number on its way up: with three posted and one cancelled, a 2 might only mean
        // that the third had not appeared yet.
        QTRY_COMPARE(m_bus->displayedCount(), posted.size());

        run(client.service.cancelNotification(cancelled));

        QCOMPARE(activeIds(client.service), active);
        QTRY_COMPARE(m_bus->displayedCount(), active.size());
    }

    void idsOutsideTheSigned32BitRangeAreRejected_data() {
        QTest::addColumn<qint64>("id");
        // Widened before the addition, which would overflow in 32 bits.
        QTest::newRow("one above") << qint64(std::numeric_limits<qint32>::max()) + 1;
        QTest::newRow("one below") << qint64(std::numeric_limits<qint32>::min()) - 1;
        // Cut down to 32 bits, 4294967295 would become -1, a valid id, so the range has to be
        // checked on the full 64-bit value.
        QTest::newRow("unsigned 32-bit maximum") << qint64(std::numeric_limits<quint32>::max());
        QTest::newRow("64-bit maximum") << std::numeric_limits<qint64>::max();
        QTest::newRow("64-bit minimum") << std::numeric_limits<qint64>::min();
    }
    void idsOutsideTheSigned32BitRangeAreRejected() {
        QFETCH(qint64, id);
        QVERIFY(m_bus->startDunst());
        Client client(m_bus->connect());

        QVERIFY_THROWS_EXCEPTION(
            InvalidNotificationException,
            run(client.service.showNotification(id, QStringLiteral("A"), QStringLiteral("B"))));

        QCOMPARE(activeIds(client.service), QList<int>{});
        // A valid one after it: once the daemon has answered it, it holds everything sent before.
        client.post({1});
        // Counting waiting notifications along with displayed ones makes the sum independent of
        // whether dunst has drawn the popup yet, so no polling is needed.
        const auto held = [this](const char* which) {
            return m_bus->dunstctl({QStringLiteral("count"), QString::fromLatin1(which)}).trimmed().toInt();
        };
        // A rejected notification that had still been sent would make this 2.
        QCOMPARE(held("displayed") + held("waiting"), 1);
    }

    void restartedServiceTakesItsNotificationsAlong() {
        QVERIFY(m_bus->startDunst());
        Client client(m_bus->connect());
        client.post({1, 2});

        m_bus->stopDunst();
        // Waits until the service has noticed the loss of the old daemon, so that this cannot
        // interfere with the post to the new one.
        QTRY_COMPARE(activeIds(client.service), QList<int>{});
        QVERIFY(m_bus->startDunst());
        client.post({2});

        QCOMPARE(activeIds(client.service), QList<int>{2});
        QTRY_COMPARE(m_bus->displayedCount(), 1);
        m_bus->dunstctl({QStringLiteral("action"), QStringLiteral("0")});
        // A new daemon numbers its notifications afresh, so its first one may carry the number
        // message 1 had before the restart. The click must nevertheless report 2.
        QTRY_COMPARE(client.clicks, QList<NotificationResponseModel>{{2}});
    }

    void withoutNotificationServiceCallsAreHarmlessAndLogged_data() {
        QTest::addColumn<bool>("sessionBus");
        QTest::addColumn<QString>("logged");
        QTest::newRow("no service on the bus") << true << "org.freedesktop.DBus.Error.ServiceUnknown";
        QTest::newRow("no session bus") << false << "No D-Bus session bus";
    }
    void withoutNotificationServiceCallsAreHarmlessAndLogged() {
        QFETCH(bool, sessionBus);
        QFETCH(QString, logged);
        // Has to exist before the client, because the expected message is logged while the client
        // is being constructed.
        LogCapture log;
        Client client(sessionBus ? m_bus->connect()
                                 : QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                                 QStringLiteral("notification-test-no-bus")));
        QVERIFY(log.contains(logged));

        // Neither call may throw, as run would pass the exception on and fail the test.
        client.post({1, 2});
        run(client.service.cancelNotification(1));

        QCOMPARE(activeIds(client.service), QList<int>{});
        // The range check applies even with no service to send to: 2 to the power of 40 is far
        // above the 32-bit limit.
        QVERIFY_THROWS_EXCEPTION(InvalidNotificationException,
                                 run(client.service.showNotification(qint64(1) << 40, QString(), QString())));
        QDBusConnection::disconnectFromBus(QStringLiteral("notification-test-no-bus"));
    }

    void serviceStartedLaterIsUsed() {
        LogCapture log;
        Client client(m_bus->connect());
        client.post({3});
        // A post made while no daemon runs is not kept for later, so 3 is posted again below.
        QCOMPARE(activeIds(client.service), QList<int>{});

        QVERIFY(m_bus->startDunst());
        client.post({3});

        QCOMPARE(activeIds(client.service), QList<int>{3});
        QTRY_COMPARE(m_bus->displayedCount(), 1);
        // No daemon was there to ask when the client was made, so this line can only have been
        // logged after startDunst.
        QVERIFY(log.contains(QStringLiteral("Notification service capabilities: actions")));
    }
};

// No GUI application is needed, since the popups belong to the dunst process; the core event loop
// is enough for D-Bus.
QTEST_GUILESS_MAIN(TestLocalNotifications)
#include "tst_local_notifications.moc"
