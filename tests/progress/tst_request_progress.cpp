// Following a request to its end against the daemon simulator: the daemon's progress in the list
// and on the details page, the stall watchdog's timeout and a late outcome after it, outcomes
// posted as desktop notifications while the window is hidden (recorded, and through a real
// notification daemon), and what the tray tells meanwhile.
#include "common/ui_fixture.h"
#include "notifications/notification_bus.h"
#include "screens/desktop_home/desktop_home_screen_state.h"
#include "widgets/navigation_utils.h"
#include "services/local_notification/freedesktop_notifications_service.h"
#include "widgets/snack_bar.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>

#include <QCoro/QCoroTask>

using namespace kiosk;
using namespace kiosk::test;
using namespace std::chrono_literals;

namespace {

// The object names ("action-501", "fileset-501") and many simulator commands below spell the ids
// out, so changing a constant here means changing those strings with it.
constexpr qint64 kPackage = 501;   // "Screen Reader", not installed
constexpr qint64 kInstalled = 502; // "Photo Editor", installed

// The fixture builds the common arguments around this test's scenario file, and extra goes after
// them. With KIOSK_SOURCE_DIR unset the path shrinks to "/tests/progress/progress.json", so the
// variable has to be set for the scenario to be found.
QStringList simArguments(QStringList extra = {}) {
    return UiFixture::simArguments(qEnvironmentVariable("KIOSK_SOURCE_DIR") +
                                   QStringLiteral("/tests/progress/progress.json")) +
           extra;
}

// The first visible item of this name at or below root.
QQuickItem* findVisibleIn(QQuickItem* root, const QString& objectName) {
    // Accepting null lets callers pass on the result of another lookup unchecked, as actionText()
    // does with actions(). An invisible item ends the search of its whole subtree, so controls on
    // a covered or hidden page are not found.
    if (!root || !root->isVisible())
        return nullptr;
    if (root->objectName() == objectName)
        return root;
    // Depth first along the visual tree (childItems, not the QObject children), so of several
    // visible matches the one in the earliest branch wins.
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findVisibleIn(child, objectName))
            return found;
    }
    return nullptr;
}

// The frame against the simulator, with handles on the home screen and the navigator.
struct ProgressUi {
    explicit ProgressUi(QStringList extraSimArguments = {}, LocalNotificationsService* notifications = nullptr,
                        std::chrono::milliseconds stallLimit = defaultRequestStallLimit)
        : sim(simArguments(std::move(extraSimArguments))),
          ui(&sim, notifications, {.reconnectDelay = 200ms, .requestStallLimit = stallLimit}) {}

    // Reports failure as false rather than asserting, because a QVERIFY in here would leave just
    // this function; the tests wrap the call in QVERIFY themselves. It sets home, which
    // snackBars() and tray() rely on, so it must have succeeded before either is used. The last
    // wait, up to 10 s, is for the list to have built its delegate for fileset 501.
    bool start() {
        if (!ui.waitForState() || !ui.loadApp())
            return false;
        home = qobject_cast<DesktopHomeScreenState*>(ui.findObject(QStringLiteral("homeState")));
        return home && QTest::qWaitFor([this] { return ui.find(QStringLiteral("action-501")) != nullptr; }, 10000);
    }

    // The singleton is looked up by QML module, version and name, which must match its
    // registration. The result is dereferenced at once, so call this after start().
    Navigator& navigator() {
        return *ui.engine().singletonInstance<Navigator*>(qmlTypeId("Velbrook.Kiosk", 1, 0, "Navigator"));
    }
    SnackBarMessenger& snackBars() { return SnackBarMessenger::of(home); }
    DesktopSystemTray& tray() { return home->appState()->tray(); }
    QQuickItem* detailsScreen() { return ui.find(QStringLiteral("filesetDetailsScreen")); }
    // The actions control of the fileset on the details page when it is shown, else in the list.
    QQuickItem* actions(qint64 filesetId) {
        // While the details page is there, the search stays inside it: a control missing from the
        // page gives null and does not fall back to the one in the list. The same actionText()
        // call therefore reads the list first and the page later in a test.
        const QString name = QStringLiteral("action-%1").arg(filesetId);
        QQuickItem* details = detailsScreen();
        return details ? findVisibleIn(details, name) : ui.find(name);
    }
    // A missing button reads as an empty text instead of crashing, so QTRY_COMPARE can go on
    // polling while a control is being created or replaced.
    QString actionText(qint64 filesetId) {
        QQuickItem* button = findVisibleIn(actions(filesetId), QStringLiteral("actionButton"));
        return button ? button->property("text").toString() : QString();
    }
    // Null means that no bar is visible, and the tests use it in that sense to assert that the bar
    // is gone or not there yet.
    QQuickItem* actionBar(qint64 filesetId) {
        return findVisibleIn(actions(filesetId), QStringLiteral("actionProgressBar"));
    }
    // Spins the event loop until the task is done. Tests with a stalled fileset continue after
    // this call, so they count on the API call completing without waiting for the installation's
    // outcome.
    void request(QCoro::Task<> task) { QCoro::waitFor(std::move(task)); }

    // The order matters: ui is constructed with a pointer to sim, so sim has to be declared first,
    // which also makes it the last of the two to be destroyed.
    SimProcess sim;
    UiFixture ui;
    DesktopHomeScreenState* home = nullptr;
};

// A progress bar as a screen reader reads it: role, name and the percentage (Qt Quick 6.4 gives a
// progress bar no value interface, so the percentage is its description).
QString accessibleReading(QQuickItem* bar) {
    // A missing interface is turned into a text, so a failed comparison prints what was wrong
    // instead of crashing on null.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(bar);
    if (!accessible)
        return QStringLiteral("not accessible");
    // The name and the description go in through one two-argument arg() call, which does not scan
    // inserted text again; the percent sign in a description cannot be taken for a placeholder. A
    // bar at 42 reads: progress bar 'Installation progress' 42 %.
    return QStringLiteral("%1 '%2' %3")
        .arg(accessible->role() == QAccessible::ProgressBar ? QStringLiteral("progress bar") : QStringLiteral("other"))
        .arg(accessible->text(QAccessible::Name), accessible->text(QAccessible::Description));
}

} // namespace

// Qt Test runs the slots in this order and calls a slot once per row of its "_data" partner. Each
// test builds its own ProgressUi, hence its own simulator, so no state carries over from one to
// the next.
class TestRequestProgress : public QObject {
    Q_OBJECT

private slots:
    void progressInListAndDetails();
    void stalledRequestTimesOut_data();
    void stalledRequestTimesOut();
    void outcomeWhileHidden_data();
    void outcomeWhileHidden();
    void trayFollowsRequestsAndUpdates();
    void outcomeThroughNotificationDaemon();
};

void TestRequestProgress::progressInListAndDetails() {
    ProgressUi app;
    QVERIFY(app.start());
    QCOMPARE(app.sim.command(QStringLiteral("stall 501 on")), QStringLiteral("ok"));
    QVERIFY(app.ui.click(QStringLiteral("action-501")));
    QTRY_COMPARE(app.actionText(kPackage), QStringLiteral("Requested"));
    QVERIFY(!app.actionBar(kPackage)); // no progress reported yet: the layout as before

    QCOMPARE(app.sim.command(QStringLiteral("status 501 DOWNLOADING")), QStringLiteral("ok"));
    for (const auto& [progress, percent] : {std::pair{"0.1", 10}, {"0.42", 42}, {"0.5", 50}}) {
        QCOMPARE(app.sim.command(QStringLiteral("progress 501 %1").arg(QLatin1String(progress))), QStringLiteral("ok"));
        QTRY_COMPARE(app.actionText(kPackage), QStringLiteral("Requested · %1\u00a0%").arg(percent));
        QVERIFY(app.actionBar(kPackage));
        QCOMPARE(app.actionBar(kPackage)->property("value").toInt(), percent);
        QCOMPARE(accessibleReading(app.actionBar(kPackage)),
                 QStringLiteral("progress bar 'Installation progress' %1\u00a0%").arg(percent));
    }
    // The disabled control still swallows clicks: no details page opens under it.
    QVERIFY(app.ui.click(QStringLiteral("action-501")));
    QCoreApplication::processEvents();
    QVERIFY(!app.detailsScreen());
    app.ui.saveScreenshot(QStringLiteral("progress-list"));

    QVERIFY(app.ui.click(QStringLiteral("fileset-501")));
    QTRY_VERIFY(app.detailsScreen() && findVisibleIn(app.detailsScreen(), QStringLiteral("filesetStatusProgressBar")));
    for (const auto& [progress, percent] : {std::pair{"0.7", 70}, {"0.9", 90}}) {
        QCOMPARE(app.sim.command(QStringLiteral("progress 501 %1").arg(QLatin1String(progress))), QStringLiteral("ok"));
        QTRY_COMPARE(app.actionText(kPackage), QStringLiteral("Requested · %1\u00a0%").arg(percent));
        QQuickItem* details = app.detailsScreen();
        QTRY_COMPARE(findVisibleIn(details, QStringLiteral("filesetStatusText"))->property("text").toString(),
                     QStringLiteral("%1\u00a0%").arg(percent));
        QQuickItem* statusBar = findVisibleIn(details, QStringLiteral("filesetStatusProgressBar"));
        QVERIFY(statusBar);
        QCOMPARE(statusBar->property("value").toInt(), percent);
        QCOMPARE(accessibleReading(statusBar), QStringLiteral("progress bar 'Installation progress' %1\u00a0%").arg(percent));
    }
    app.ui.saveScreenshot(QStringLiteral("progress-details"));

    // The end: the bars go, the success is announced.
    QCOMPARE(app.sim.command(QStringLiteral("status 501 INSTALLED")), QStringLiteral("ok"));
    QTRY_COMPARE(app.snackBars().text(), QStringLiteral("Screen Reader successfully installed"));
    QTRY_VERIFY(!findVisibleIn(app.detailsScreen(), QStringLiteral("filesetStatusProgressBar")));
    QVERIFY(!app.actionBar(kPackage));
    QCOMPARE(app.actionText(kPackage), QStringLiteral("Uninstall"));
}

// Both rows time out first and then receive a success. They differ in the direction of the
// request, and so in the final status: INSTALLED ends an installation, NOT_INSTALLED a removal.
void TestRequestProgress::stalledRequestTimesOut_data() {
    QTest::addColumn<qint64>("filesetId");
    QTest::addColumn<bool>("removal");
    QTest::addColumn<QString>("timeoutMessage");
    QTest::addColumn<QString>("lateStatus");
    QTest::addColumn<QString>("lateMessage");

    QTest::newRow("installation, late success")
        << kPackage << false
        << QStringLiteral("Installation of Screen Reader failed: Installation timeout expired. Please try again "
                          "later or contact your Administrator")
        << QStringLiteral("INSTALLED") << QStringLiteral("Screen Reader successfully installed");
    // The reason still says "Installation timeout expired" for a removal; just the start of the
    // sentence tells the two apart.
    QTest::newRow("removal, late success")
        << kInstalled << true
        << QStringLiteral("Uninstallation of Photo Editor failed: Installation timeout expired. Please try again "
                          "later or contact your Administrator")
        << QStringLiteral("NOT_INSTALLED") << QStringLiteral("Photo Editor successfully uninstalled");
}

// Lets a request go unanswered until the watchdog reports it as failed, then delivers the real
// outcome and expects that to be announced too, as a success and not as an error.
void TestRequestProgress::stalledRequestTimesOut() {
    QFETCH(qint64, filesetId);
    QFETCH(bool, removal);
    QFETCH(QString, timeoutMessage);
    QFETCH(QString, lateStatus);
    QFETCH(QString, lateMessage);

    // Short, to keep the test quick, yet long enough for the "Requested" state to be checked
    // before it runs out.
    constexpr auto stallLimit = 1500ms;
    ProgressUi app({}, nullptr, stallLimit);
    QVERIFY(app.start());
    QCOMPARE(app.sim.command(QStringLiteral("stall %1 on").arg(filesetId)), QStringLiteral("ok"));
    QElapsedTimer clock;
    // Started before the request, so the measured time includes the watchdog's whole wait. The
    // later check against 1500 ms thus catches a timeout that comes too early.
    clock.start();
    // The lambda awaits installFileset and discards its result, which gives both branches the type
    // Task<>. It takes the API and the id as parameters because those live in the coroutine's
    // frame, whereas captures would die with the temporary lambda.
    app.request(removal ? app.ui.api().uninstallFileset(filesetId)
                        : [](OrbidServerApi& api, qint64 id) -> QCoro::Task<> { co_await api.installFileset(id); }(
                              app.ui.api(), filesetId));
    // Makes sure the simulator has received and dropped the request, so that the timeout below
    // comes from its silence and not from a request still on its way.
    QTRY_VERIFY(app.sim.output().contains(QStringLiteral("dropped (stalled)")));
    QCOMPARE(app.actionText(filesetId), removal ? QStringLiteral("Uninstalling...") : QStringLiteral("Requested"));

    // Other filesets keep the daemon talking; that is no news of this one.
    QCOMPARE(app.sim.command(QStringLiteral("progress 503 0.3")), QStringLiteral("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(app.snackBars().text(), timeoutMessage, 15000);
    QVERIFY(clock.elapsed() >= stallLimit.count());
    QVERIFY(app.snackBars().isError());
    // A timed-out request, like any plain failure, offers "Install" again.
    QCOMPARE(app.actionText(filesetId), QStringLiteral("Install"));

    // The daemon comes back with the outcome after all: announced as it is.
    app.snackBars().closeCurrent();
    QCOMPARE(app.sim.command(QStringLiteral("stall %1 off").arg(filesetId)), QStringLiteral("ok"));
    QCOMPARE(app.sim.command(QStringLiteral("status %1 %2").arg(filesetId).arg(lateStatus)), QStringLiteral("ok"));
    // The late message differs from the timeout message, so a match shows a new announcement and
    // not the old one.
    QTRY_COMPARE(app.snackBars().text(), lateMessage);
    QVERIFY(!app.snackBars().isError());
}

// Window hidden or shown, crossed with success or failure. The tray is expected to mark a failure
// in just one of the four rows: when the window was hidden and the snack bar could not be seen.
void TestRequestProgress::outcomeWhileHidden_data() {
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QString>("outcome"); // scripted end of the installation; empty: success
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("trayFailure"); // the tooltip's failure line; empty: none

    const QString success = QStringLiteral("Screen Reader successfully installed");
    const QString failure = QStringLiteral(
        "Installation of Screen Reader failed: Disk full. Please try again later or contact your Administrator");
    QTest::newRow("hidden, success") << true << QString() << success << QString();
    QTest::newRow("hidden, failure") << true << QStringLiteral("INSTALL_FAILED Disk full") << failure
                                     << QStringLiteral("Installation failed: Screen Reader");
    QTest::newRow("shown, success: snack bar only") << false << QString() << success << QString();
    QTest::newRow("shown, failure: snack bar only")
        << false << QStringLiteral("INSTALL_FAILED Disk full") << failure << QString();
}

void TestRequestProgress::outcomeWhileHidden() {
    QFETCH(bool, hidden);
    QFETCH(QString, outcome);
    QFETCH(QString, message);
    QFETCH(QString, trayFailure);

    ProgressUi app({QStringLiteral("--action-duration-ms"), QStringLiteral("600")});
    QVERIFY(app.start());
    RecordingNotificationsService& notifications = app.ui.notifications();
    if (!outcome.isEmpty())
        QCOMPARE(app.sim.command(QStringLiteral("outcome 501 ") + outcome), QStringLiteral("ok"));
    if (hidden)
        app.ui.window()->hide();
    app.request([](OrbidServerApi& api) -> QCoro::Task<> { co_await api.installFileset(kPackage); }(app.ui.api()));
    QTRY_VERIFY(app.sim.output().contains(QStringLiteral("sim: fileset 501 finished")));
    QTRY_VERIFY(!app.ui.api().installationStatus(kPackage).shouldReport());
    // Later reloads announce nothing more: the next state has been handled, and its reload with it.
    QSignalSpy reloads(&app.ui.api(), &ServerApi::onUpdate);
    QCOMPARE(app.sim.command(QStringLiteral("state")), QStringLiteral("ok"));
    QVERIFY(reloads.wait());
    QCoreApplication::processEvents();

    if (!hidden) {
        QTRY_COMPARE(app.snackBars().text(), message);
        QVERIFY(notifications.posted.isEmpty());
        QVERIFY(!app.tray().tooltip().contains(QStringLiteral("failed")));
        return;
    }
    QTRY_COMPARE(notifications.posted.size(), 1);
    QCOMPARE(notifications.posted[0].id, -kPackage);
    QCOMPARE(notifications.posted[0].title, QStringLiteral("Screen Reader"));
    QCOMPARE(notifications.posted[0].body, message);
    QVERIFY(!app.snackBars().showing());
    QCOMPARE(app.tray().tooltip().contains(trayFailure), true);
    QCOMPARE(app.tray().badge() == TrayBadge::unseenFailure, !trayFailure.isEmpty());

    // A refresh of the administrator's notifications leaves the outcome alone.
    app.home->userNotifications().startUpdateUserNotifications();
    QTRY_VERIFY(!app.home->userNotifications().updateRunning());
    QVERIFY(notifications.cancelled.isEmpty());

    // Clicking it shows the window on the fileset's details page; the tray's failure mark goes.
    notifications.click(int(-kPackage));
    QTRY_VERIFY(app.ui.window()->isVisible());
    QTRY_VERIFY(app.detailsScreen());
    QCOMPARE(app.detailsScreen()->property("filesetId").toLongLong(), kPackage);
    QCOMPARE(app.navigator().depth(), 2);
    QVERIFY(app.tray().badge() != TrayBadge::unseenFailure);
    QVERIFY(!app.tray().tooltip().contains(QStringLiteral("failed")));
}

// The tooltip is the application name followed by a line for running installations and one for
// updates, with a line left out when its count is zero. Comparing the full text pins down the
// order, the line breaks and the singular forms.
void TestRequestProgress::trayFollowsRequestsAndUpdates() {
    ProgressUi app({QStringLiteral("--action-duration-ms"), QStringLiteral("600")});
    QVERIFY(app.start());
    // The application name comes from settings that may arrive after start(), so they are awaited
    // before being dereferenced.
    QTRY_VERIFY(app.tray().uiSettings());
    const QString appName = app.tray().uiSettings()->kioskAppName;
    QTRY_COMPARE(app.tray().tooltip(), appName + QStringLiteral("\n2 updates available"));
    QCOMPARE(app.tray().badge(), TrayBadge::updatesAvailable);

    // Keeps the installation running until the test ends it, so the "1 installation running" line
    // cannot vanish before it is seen.
    QCOMPARE(app.sim.command(QStringLiteral("stall 501 on")), QStringLiteral("ok"));
    app.request([](OrbidServerApi& api) -> QCoro::Task<> { co_await api.installFileset(kPackage); }(app.ui.api()));
    QTRY_COMPARE(app.tray().tooltip(), appName + QStringLiteral("\n1 installation running\n2 updates available"));

    // An update installed: one fewer; the running request finished.
    QCOMPARE(app.sim.command(QStringLiteral("status 503 INSTALLED")), QStringLiteral("ok"));
    QCOMPARE(app.sim.command(QStringLiteral("status 501 INSTALLED")), QStringLiteral("ok"));
    // Two filesets were installed but the count falls from 2 to 1: 503 was one of the updates, 501
    // a new installation. Installing 504 then takes away the last line and the badge.
    QTRY_COMPARE(app.tray().tooltip(), appName + QStringLiteral("\n1 update available"));
    QCOMPARE(app.sim.command(QStringLiteral("status 504 INSTALLED")), QStringLiteral("ok"));
    QTRY_COMPARE(app.tray().tooltip(), appName);
    QCOMPARE(app.tray().badge(), TrayBadge::none);
}

// The same outcome through a real notification daemon: dunst shows exactly one notification, and
// its default action opens the fileset's details page.
void TestRequestProgress::outcomeThroughNotificationDaemon() {
    if (const QString missing = NotificationBus::missingProgram(); !missing.isEmpty())
        QSKIP(qPrintable(missing + QStringLiteral(" is not installed (scripts/setup installs it)")));
    NotificationBus bus;
    const QString failure = bus.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(bus.startDunst());
    FreedesktopNotificationsService desktop(bus.connect());
    ProgressUi app({QStringLiteral("--action-duration-ms"), QStringLiteral("600")}, &desktop);
    QVERIFY(app.start());
    app.ui.window()->hide();

    app.request([](OrbidServerApi& api) -> QCoro::Task<> { co_await api.installFileset(kPackage); }(app.ui.api()));
    QTRY_COMPARE_WITH_TIMEOUT(bus.displayedCount(), 1, 10000);
    // The same state once more: a second notification would be posted while the kiosk takes it,
    // before the count is asked.
    QSignalSpy updates(&app.ui.api(), &ServerApi::onUpdate);
    QCOMPARE(app.sim.command(QStringLiteral("state")), QStringLiteral("ok"));
    QVERIFY(updates.wait(10000));
    QCOMPARE(bus.displayedCount(), 1);

    bus.dunstctl({QStringLiteral("action"), QStringLiteral("0")});
    QTRY_VERIFY_WITH_TIMEOUT(app.ui.window()->isVisible(), 10000);
    QTRY_VERIFY(app.detailsScreen());
    QCOMPARE(app.detailsScreen()->property("filesetId").toLongLong(), kPackage);
    // What dunst showed, from its history once closed.
    bus.dunstctl({QStringLiteral("close")});
    QTRY_COMPARE(bus.displayedCount(), 0);
    const QJsonObject closed = bus.latestClosed();
    QCOMPARE(closed.value(QStringLiteral("summary")).toString(), QStringLiteral("Screen Reader"));
    QCOMPARE(closed.value(QStringLiteral("body")).toString(), QStringLiteral("Screen Reader successfully installed"));
}

QTEST_MAIN(TestRequestProgress)
#include "tst_request_progress.moc"
