/*
 * Drives a real session object over a local TCP connection and checks what it does with the frames
 * a peer sends it. Most tests build a Fixture, start it, push JSON through the fake daemon and
 * then look at four places: the update signals, the cached filesets and their statuses, the frames
 * the daemon received, and the captured log. Requests run as coroutines on the same event loop as
 * the daemon, so a test that must act while a request is in flight starts it without awaiting it
 * and polls a flag. Spies and log captures are set up before the step they observe, because
 * signals and log lines are not replayed.
 */
#include "api/desktop/client_status.h"
#include "api/desktop/orbid_server_api.h"
#include "api/server_api_exception.h"
#include "common/log_capture.h"
#include "common/fake_daemon.h"
#include "models/desktop_information_model.h"
#include "services/app_configuration/mock_app_configuration_service.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

using namespace kiosk;
using namespace std::chrono_literals;

namespace {

// Sets only the port and leaves the other fields at their defaults. Tests that need a server name
// or boosters start from this result and fill those in.
OrbidAppConfiguration configurationFor(quint16 port) {
    OrbidAppConfiguration configuration;
    configuration.kioskPort = port;
    return configuration;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot whose name ends in
// _data supplies the rows for the slot named before that suffix. A new test therefore needs its
// declaration here, not just a definition below.
class TestSession : public QObject {
    Q_OBJECT

private:
    // A session connected to the fake daemon; reconnects and time-outs are quick.
    struct Fixture {
        // The order of these three members matters. They are destroyed from the last to the first,
        // so the session goes before the configuration service it was built from, and the daemon
        // it talks to goes last.
        FakeDaemon daemon;
        std::unique_ptr<MockAppConfigurationService> configuration;
        std::unique_ptr<OrbidServerApi> api;

        // The first duration is the pause before a reconnect, the second the time limit for an
        // answer. Tests that must prove a pause did not happen pass a long first value, and those
        // that must prove an immediate failure pass a long second one. The daemon has to listen
        // before its port is read for the configuration.
        explicit Fixture(OrbidSessionTiming timing = {50ms, 300ms}) {
            daemon.listen();
            configuration = std::make_unique<MockAppConfigurationService>(configurationFor(daemon.port()));
            api = std::make_unique<OrbidServerApi>(*configuration, timing);
        }
        // Runs the event loop until the session has stopped, while all three members still exist.
        // Handlers connected to the session can fire during this wait, so whatever they capture
        // has to be declared before the fixture.
        ~Fixture() { QCoro::waitFor(api->disconnectFromOrbid()); }
        bool start() {
            api->init();
            return daemon.waitForClient();
        }
        // The spy is created before the frame goes out, so an update cannot slip by between the
        // two. False means that no update came within 5 seconds.
        bool sendStateAndWait(const QByteArray& json) {
            QSignalSpy updates(api.get(), &ServerApi::onUpdate);
            daemon.send(json);
            return updates.wait(5000);
        }
    };

private slots:
    void initTestCase();

    void reconnectsUntilTheDaemonListens();

    void connectingEmitsAppListThenUserNotifications();

    void connectedStateReplacesCacheAndDisconnectedStateAddsToIt();

    void installRequestCarriesTheCachedRecordAndMarksPending();

    void actionForUnknownFilesetFailsAndSendsNothing();

    void actionWhileDisconnectedIsOnlyLogged();

    void closedConnectionRevertsPendingAndReconnectsAtOnce();

    void licenceAssociationResendsTheInstallation();

    void reportNamesTheFilesetsItChanged_data();
    void reportNamesTheFilesetsItChanged();

    void secondSecurityMessageReplacesTheFirst();

    void securityIsNeverLogged();

    void controllerStateLogLeavesSharedSecretsOut();

    void eventsReachOnlyPresentListeners();

    // Frames are decoded on a thread of their own and still handled in the order they came.
    void messagesAreHandledInArrivalOrder_data();
    void messagesAreHandledInArrivalOrder();
    void unreadableMessagesAreSkipped_data();

    void unreadableMessagesAreSkipped();

    void brokenFrameHeaderClosesAndReconnects();
    void reconnectPauseAfterAConnectionWithoutAFrame_data();
    void reconnectPauseAfterAConnectionWithoutAFrame();

    void failedWriteRunsNoFollowUp();
    void sendOutlivingTheSessionFailsWithoutTouchingIt();
    void responsesFindTheirCallers();
    void notificationRequestWithoutTheDaemonFailsAtOnce();

    void unknownAndLateResponsesAreDiscarded();

    void deviceCheck_data();

    void deviceCheck();

    void cancelledTokenEndsTheWaitForTheFirstState();

    void stopEndsAnOpenConnectionAtOnce();

    void stopEndsTheReconnectPause();
    void configurationIsKeptAcrossReads();
    void configurationPublishedDuringTheFirstReadIsKept();
    void destroyedWhileConnecting_data();
    void destroyedWhileConnecting();
    void versionText_data();
    void versionText();
    void lastConnected_data();
    void lastConnected();
    void desktopInformationFromClientStatus();
    void desktopInformationRejectsBadClientStatus();
    void desktopInformationWhileDisconnected();
};

namespace {

// The id fills both places marked %1, so filesetId and filesetRevisionId are equal and a test can
// look a fileset up by one number. Status and title are inserted as they are, without JSON
// escaping, so they must not hold quotes or backslashes.
QByteArray filesetJson(qint64 id, const char* status, const char* title = "App") {
    return QStringLiteral(R"({"filesetId":%1,"filesetRevisionId":%1,"status":"%2","isVpp":true,)"
                          R"("kioskInfo":{"title":"%3","categoryId":1},"progress":0.0})")
        .arg(id)
        .arg(QLatin1String(status), QLatin1String(title))
        .toUtf8();
}

// The extra text lands after the fileset array, still inside controllerState, so it has to begin
// with a comma, as in ,"lockedStatus":true. The device is written as enrolled; deviceCheck relies
// on that exact text when it turns the value to false.
QByteArray stateJson(bool connected, const QList<QByteArray>& filesets, const QByteArray& extra = {}) {
    QByteArray json = R"({"msgType":"controllerState","controllerState":{"connected":)" +
                      QByteArray(connected ? "true" : "false") + R"(,"enrolled":true,"fileset":[)";
    // The comma goes before each entry but the first, so an empty list gives "fileset":[] and two
    // entries give [a,b].
    for (qsizetype i = 0; i < filesets.size(); ++i)
        json += (i ? "," : "") + filesets[i];
    return json + "]" + extra + "}}";
}

// The certificate is inserted without escaping, so it must be plain text. The private key is the
// same in each message: tests tell messages apart by the certificate alone.
QByteArray securityJson(const char* certificate) {
    return QByteArray(R"({"msgType":"security","security":{"certificate":")") + certificate +
           R"(","privateKey":"key"}})";
}

// A payload that is not a JSON object gives an empty object, and looking up a missing key gives an
// undefined value. A malformed frame thus shows up as a failed comparison in the test, not as a
// crash.
QJsonObject jsonOf(const QByteArray& payload) {
    return QJsonDocument::fromJson(payload).object();
}

// Runs a task to its end and hands back the failure's text form, or "" on success.
template <typename T> QString failureOf(QCoro::Task<T> task) {
    QString failure;
    bool done = false;
    // The state travels as parameters and not as captures. Parameters are kept in the coroutine's
    // own frame, whereas the lambda object with its captures is gone at the end of this statement,
    // while the coroutine may still be suspended.
    [](QCoro::Task<T> task, QString& failure, bool& done) -> QCoro::Task<> {
        try {
            co_await task;
        } catch (const KioskException& error) {
            // Both parts are needed because the text form carries the base name even for a derived
            // exception: a timeout reads "ServerApiTimeoutException / ServerApiException:
            // Timeout". Only the first part tells a timeout from a cancellation or a locked
            // device.
            failure = error.typeName() + QStringLiteral(" / ") + error.toString();
        }
        done = true;
    }(std::move(task), failure, done);
    // Processes events while waiting, which the task needs for its sockets and timers. A task that
    // hangs yields "not finished" and not the empty string, so it cannot be mistaken for a
    // success.
    if (!QTest::qWaitFor([&] { return done; }, 15000))
        return QStringLiteral("not finished");
    return done ? failure : QStringLiteral("not finished");
}

} // namespace

void TestSession::initTestCase() {
    // Qt Test calls this slot once before the first test function, so the level is in place for
    // the tests that look for log lines.
    setLogLevel(1000);
}

void TestSession::reconnectsUntilTheDaemonListens() {
    // Declared before the session so that its very first line is captured; the check on
    // messages().first() below depends on that.
    test::LogCapture log;
    FakeDaemon daemon;
    QVERIFY(daemon.listen());
    // Read while the daemon listens and used again for the second listen call. The session keeps
    // one configured port throughout, so the daemon has to come back on exactly that one.
    const quint16 port = daemon.port();
    daemon.stopListening(); // the port is free now: connections are refused
    MockAppConfigurationService configuration(configurationFor(port));
    OrbidServerApi api(configuration, {50ms, 300ms});
    api.init();
    // Two failures are asked for because the first only shows an attempt; the second shows that
    // the session tries again by itself. The 3 seconds belong to the message's wording, while the
    // pause passed in above is 50 ms.
    QTRY_VERIFY_WITH_TIMEOUT(log.messages().count(QStringLiteral(
                                 "[ORBID] Failed to connect to orbid, retrying in 3 seconds")) >= 2,
                             5000);
    QVERIFY(!log.contains(QStringLiteral("Connected to orbid")));

    QVERIFY(daemon.listen(port));
    QVERIFY(daemon.waitForClient());
    QTRY_VERIFY(log.messages().contains(QStringLiteral("[ORBID] Connected to orbid")));
    QCOMPARE(log.messages().first(), QStringLiteral("[ORBID] Connecting to orbid at localhost:%1").arg(port));

    bool connectionWaitDone = false;
    // Started without being awaited: it runs up to the wait inside the session and hands control
    // back here. The flag then shows at which later frame the wait ends.
    [](OrbidServerApi& api, bool& done) -> QCoro::Task<> {
        co_await api.waitForOrbidConnection();
        done = true;
    }(api, connectionWaitDone);
    // A frame other than a state, read and handled: the wait would have ended by now if it could.
    daemon.send(R"({"msgType":"getUserNotificationsResp","getUserNotificationsResp":{"requestId":987654}})");
    QTRY_VERIFY(log.contains(
        QStringLiteral("[ORBID] Received getUserNotificationsResponse without a pending request, discarding")));
    QVERIFY2(!connectionWaitDone, "an open socket is not yet a handled controller state");
    // The first handled controller state is what ends the wait, not the open socket and not just
    // any frame.
    daemon.send(stateJson(true, {filesetJson(1, "INSTALLED")}));
    QTRY_VERIFY(connectionWaitDone);
    // This test has no Fixture, so it stops the session itself before the session, the
    // configuration and the daemon leave scope.
    QCoro::waitFor(api.disconnectFromOrbid());
}

void TestSession::connectingEmitsAppListThenUserNotifications() {
    Fixture f;
    // Attached before the start, because both updates come from connecting alone: the daemon sends
    // no frame in this test. The app list has to come first, then the user notifications.
    QSignalSpy updates(f.api.get(), &ServerApi::onUpdate);
    QVERIFY(f.start());
    QTRY_COMPARE(updates.size(), 2);
    QCOMPARE(updates[0][0].value<ServerUpdate>(), ServerUpdate::appList);
    QCOMPARE(updates[1][0].value<ServerUpdate>(), ServerUpdate::userNotifications);
}

void TestSession::connectedStateReplacesCacheAndDisconnectedStateAddsToIt() {
    Fixture f;
    QVERIFY(f.start());
    // Five filesets, of which 2, 4 and 5 get a pending operation next. The second state will list
    // 2 and 4 but not 5, so one run covers listed and unlisted filesets with something pending,
    // and 1 and 3 cover those with nothing pending.
    QVERIFY(f.sendStateAndWait(stateJson(true, {filesetJson(1, "INSTALLED"), filesetJson(2, "NOT_INSTALLED"),
                                                filesetJson(3, "NOT_INSTALLED"), filesetJson(4, "INSTALLED"),
                                                filesetJson(5, "NOT_INSTALLED")})));
    QCOMPARE(f.api->connectionStatus(), ConnectionStatus::connected);
    QCoro::waitFor(f.api->installFileset(2));
    QCoro::waitFor(f.api->uninstallFileset(4));
    QCoro::waitFor(f.api->installFileset(5));
    QCOMPARE(toString(f.api->installationStatus(2).status()), toString(FilesetStatus::pendingInstallation));

    // With connected set to false the state is only a partial picture: its filesets are merged
    // into the cache and the others stay.
    QVERIFY(f.sendStateAndWait(
        stateJson(false, {filesetJson(2, "NOT_INSTALLED", "Renamed"), filesetJson(4, "INSTALLED")})));
    QCOMPARE(f.api->connectionStatus(), ConnectionStatus::notConnected);
    QList<qint64> ids;
    for (const KioskFileset& fileset : f.api->filesets())
        ids.append(fileset.filesetRevisionId);
    // The order matters as much as the content: 2 and 4 are updated where they stand and are not
    // moved to the end, and 1, 3 and 5 survive though the state did not list them.
    QCOMPARE(ids, (QList<qint64>{1, 2, 3, 4, 5}));
    QCOMPARE(f.api->cachedFileset(2)->kioskInfo.title(), QStringLiteral("Renamed"));
    // The listed filesets drop their pending operations; the others keep theirs.
    QCOMPARE(toString(f.api->installationStatus(2).status()), toString(FilesetStatus::notInstalled));
    QCOMPARE(toString(f.api->installationStatus(4).status()), toString(FilesetStatus::installed));
    QCOMPARE(toString(f.api->installationStatus(5).status()), toString(FilesetStatus::pendingInstallation));

    // A connected state is the whole truth again. It lists only fileset 3, so the cache shrinks
    // from five entries to one and a lookup of fileset 1 finds nothing.
    QVERIFY(f.sendStateAndWait(stateJson(true, {filesetJson(3, "NOT_INSTALLED")})));
    QCOMPARE(f.api->filesets().size(), 1);
    QVERIFY(!f.api->cachedFileset(1));
}

void TestSession::installRequestCarriesTheCachedRecordAndMarksPending() {
    Fixture f;
    QVERIFY(f.start());
    QVERIFY(f.sendStateAndWait(stateJson(true, {filesetJson(7, "NOT_INSTALLED", "Editor")})));
    // The call passes only an id, so the title checked in the request below can only have come
    // from the record cached with the state above.
    QCoro::waitFor(f.api->installFileset(7));
    QVERIFY(f.daemon.waitForFrames(1));
    const QJsonObject request = jsonOf(f.daemon.received().last());
    QCOMPARE(request.value(QStringLiteral("msgType")).toString(), QStringLiteral("installReq"));
    // A missing key or index along this chain gives an undefined value and then an empty object,
    // so a wrongly built request fails the comparisons that follow.
    const QJsonObject fileset =
        request[QStringLiteral("installReq")][QStringLiteral("filesets")][0].toObject();
    QCOMPARE(fileset.value(QStringLiteral("filesetRevisionId")).toInteger(), 7);
    QCOMPARE(fileset[QStringLiteral("kioskInfo")][QStringLiteral("title")].toString(),
             QStringLiteral("Editor"));
    QCOMPARE(toString(f.api->installationStatus(7).status()), toString(FilesetStatus::pendingInstallation));
}

void TestSession::actionForUnknownFilesetFailsAndSendsNothing() {
    Fixture f;
    QVERIFY(f.start());
    QVERIFY(f.sendStateAndWait(stateJson(true, {filesetJson(1, "INSTALLED")})));
    // An unknown id is the caller's mistake and throws. A missing connection, by contrast, is only
    // logged by the same call, as the next test shows.
    QCOMPARE(failureOf(f.api->installFileset(42)),
             QStringLiteral("ServerApiException / ServerApiException: fileset (id:42) not found"));
    // A request sent after it on the same connection arrives first: nothing went out before it.
    QCoro::waitFor(f.api->installFileset(1));
    QVERIFY(f.daemon.waitForFrames(1));
    QCOMPARE(f.daemon.received().size(), 1);
    const QJsonObject request = jsonOf(f.daemon.received().first());
    QCOMPARE(request[QStringLiteral("installReq")][QStringLiteral("filesets")][0][QStringLiteral("filesetId")]
                 .toInteger(),
             1);
}

void TestSession::actionWhileDisconnectedIsOnlyLogged() {
    test::LogCapture log;
    Fixture f;
    QVERIFY(f.start());
    QVERIFY(f.sendStateAndWait(stateJson(true, {filesetJson(1, "NOT_INSTALLED")})));
    // The daemon stops listening before it drops the client. In the other order the session, which
    // reconnects at once after a close, could be connected again by the time of the request.
    f.daemon.stopListening();
    QSignalSpy updates(f.api.get(), &ServerApi::onUpdate);
    f.daemon.dropClient();
    // Waits until the session has noticed the close and reported it; before that it would still
    // take the connection for open.
    QVERIFY(updates.wait(5000));
    // The empty string means that the call ended without an exception. The cached fileset is still
    // found while the link is down, so the request gets as far as the send and stops there.
    QCOMPARE(failureOf(f.api->installFileset(1)), QString());
    QVERIFY(log.contains(QStringLiteral("[ORBID] Cannot send message to orbid as it is not connected")));
    // A request that was not sent must not leave the fileset pending, since no answer would ever
    // come to clear it.
    QCOMPARE(toString(f.api->installationStatus(1).status()), toString(FilesetStatus::notInstalled));
}

void TestSession::closedConnectionRevertsPendingAndReconnectsAtOnce() {
    test::LogCapture log;
    Fixture f({10s, 300ms}); // a retry pause would show up as a missing reconnect
    QVERIFY(f.start());
    QVERIFY(f.sendStateAndWait(stateJson(true, {filesetJson(1, "NOT_INSTALLED")})));
    QCoro::waitFor(f.api->installFileset(1));
    QCOMPARE(toString(f.api->installationStatus(1).status()), toString(FilesetStatus::pendingInstallation));

    QSignalSpy updates(f.api.get(), &ServerApi::onUpdate);
    f.daemon.dropClient();
    // The close is reported as an app list update, because reverting the pending operation changes
    // what the list shows.
    QVERIFY(updates.wait(5000));
    QCOMPARE(updates.first()[0].value<ServerUpdate>(), ServerUpdate::appList);
    QCOMPARE(toString(f.api->installationStatus(1).status()), toString(FilesetStatus::notInstalled));
    QVERIFY(log.contains(QStringLiteral("[ORBID] Orbid socket closed, reconnecting")));
    // Both values are right here. The session reconnects without a pause, so the new connection
    // may or may not be up when the wait for the update returns.
    QVERIFY(f.api->connectionStatus() == ConnectionStatus::notConnectedToORBID ||
            f.api->connectionStatus() == ConnectionStatus::connected);
    // The limit of 2 seconds lies well below the pause of 10, so a session that paused first would
    // fail here.
    QTRY_VERIFY_WITH_TIMEOUT(f.daemon.hasClient(), 2000);
    QCOMPARE(f.api->connectionStatus(), ConnectionStatus::connected);
}

void TestSession::licenceAssociationResendsTheInstallation() {
    Fixture f;
    QVERIFY(f.start());
    QVERIFY(f.sendStateAndWait(stateJson(true, {filesetJson(3, "NOT_INSTALLED")})));
    QCoro::waitFor(f.api->installFileset(3));
    QVERIFY(f.daemon.waitForFrames(1));
    // The fileset now has its licence but is not yet installed. The session is expected to repeat
    // the installation request on its own: the test makes no second call.
    QVERIFY(f.sendStateAndWait(stateJson(true, {filesetJson(3, "APP_STORE_LICENSE_ASSOCIATED")})));
    QVERIFY(f.daemon.waitForFrames(2));
    QCOMPARE(jsonOf(f.daemon.received()[1]).value(QStringLiteral("msgType")).toString(),
             QStringLiteral("installReq"));
    // The fileset stays pending across the repeated request, so the user sees one uninterrupted
    // installation.
    QCOMPARE(toString(f.api->installationStatus(3).status()), toString(FilesetStatus::pendingInstallation));
}

void TestSession::reportNamesTheFilesetsItChanged_data() {
    QTest::addColumn<QByteArray>("next");
    QTest::addColumn<bool>("installRequested"); // of fileset 3, between the two states
    QTest::addColumn<bool>("reconnected");      // the daemon closed the connection between them
    // none: the catalogue is read whole
    QTest::addColumn<std::optional<QList<qint64>>>("changed"); // the filesets whose entries changed
    QTest::addColumn<QList<qint64>>("statuses");               // those whose statuses alone may have

    // These three must match the first state sent in the test function, which is what each row's
    // next state is compared with. Changing a title or status here without changing it there would
    // alter what the rows mean.
    const QByteArray one = filesetJson(1, "INSTALLED", "Mail");
    const QByteArray two = filesetJson(2, "NOT_INSTALLED", "Maps");
    const QByteArray three = filesetJson(3, "NOT_INSTALLED", "Notes");
    using Ids = std::optional<QList<qint64>>;
    using Statuses = QList<qint64>;
    // An empty list and no list differ. Ids(QList<qint64>{}) says that the session named its
    // changes and no entry was among them; Ids() says that it named none, so the whole catalogue
    // has to be read.
    QTest::newRow("the same again") << stateJson(true, {one, two, three}) << false << false << Ids(QList<qint64>{})
                                    << Statuses{};
    // A change of status alone puts fileset 2 in the second list only. Its entry counts as
    // unchanged, because title and other content are the same.
    QTest::newRow("one status") << stateJson(true, {one, filesetJson(2, "INSTALLED", "Maps"), three}) << false << false
                                << Ids(QList<qint64>{}) << Statuses{2};
    QTest::newRow("two statuses") << stateJson(true, {filesetJson(1, "NOT_INSTALLED", "Mail"), two,
                                                      filesetJson(3, "INSTALLED", "Notes")})
                                  << false << false << Ids(QList<qint64>{}) << Statuses{1, 3};
    // One report can fill both lists: fileset 1 has a new title and counts as a changed entry,
    // while fileset 3 changes only its status.
    QTest::newRow("a title and a status") << stateJson(true, {filesetJson(1, "INSTALLED", "Post"), two,
                                                              filesetJson(3, "INSTALLED", "Notes")})
                                          << false << false << Ids(QList<qint64>{1}) << Statuses{3};
    // The record of fileset 3 is the same as before, but the request had marked it as pending and
    // the report ends that. Comparing records alone would miss this change of status.
    QTest::newRow("a request's fileset, its record the same") << stateJson(true, {one, two, three}) << true << false
                                                              << Ids(QList<qint64>{}) << Statuses{3};
    // From here on the rows change more than single entries: the set of filesets, their order, the
    // link to the server, the connection or the categories. Lists of ids cannot express that, so
    // no change is named.
    QTest::newRow("a fileset added") << stateJson(true, {one, two, three, filesetJson(4, "INSTALLED")}) << false << false
                                     << Ids() << Statuses{};
    QTest::newRow("a fileset gone") << stateJson(true, {one, two}) << false << false << Ids() << Statuses{};
    QTest::newRow("another order") << stateJson(true, {two, one, three}) << false << false << Ids() << Statuses{};
    // The number of filesets stays at three, so comparing the counts is not enough: fileset 5
    // stands where 2 was.
    QTest::newRow("a fileset in another's place") << stateJson(true, {one, filesetJson(5, "NOT_INSTALLED"), three})
                                                  << false << false << Ids() << Statuses{};
    QTest::newRow("cut off from its server") << stateJson(false, {one, two, three}) << false << false << Ids() << Statuses{};
    QTest::newRow("the same again on a new connection") << stateJson(true, {one, two, three}) << false << true
                                                        << Ids() << Statuses{};
    QTest::newRow("new categories")
        << stateJson(true, {one, two, three}, R"(,"categoryResponse":{"categories":[{"id":1,"name":"Office"}]})")
        << false << false << Ids() << Statuses{};
}

// The session names the filesets a report changed, so that screens read only those; anything
// else has them read the whole catalogue.
void TestSession::reportNamesTheFilesetsItChanged() {
    QFETCH(QByteArray, next);
    QFETCH(bool, installRequested);
    QFETCH(bool, reconnected);
    QFETCH(std::optional<QList<qint64>>, changed);
    QFETCH(QList<qint64>, statuses);
    // Without the log lines of every fileset, which only a whole state writes.
    const LogLevel threshold = logThreshold();
    setLogThreshold(LogLevel::Info);
    // A failed check returns from the function at once. The guard puts the old threshold back on
    // that path too, so later tests that read detailed log lines are not affected.
    const auto restore = qScopeGuard([threshold] { setLogThreshold(threshold); });
    Fixture f;
    QVERIFY(f.start());
    QVERIFY(f.sendStateAndWait(stateJson(true, {filesetJson(1, "INSTALLED", "Mail"), filesetJson(2, "NOT_INSTALLED", "Maps"),
                                                filesetJson(3, "NOT_INSTALLED", "Notes")})));
    // The first state has nothing it could be compared with, so no change is named for it.
    QVERIFY(!f.api->lastCatalogueChange());
    if (installRequested) {
        QCoro::waitFor(f.api->installFileset(3));
        QVERIFY(f.daemon.waitForFrames(1));
    }
    if (reconnected) {
        f.daemon.dropClient();
        // Both ends are waited for: the daemon must have accepted the new client, and the session
        // must know that it is connected, before the next state is sent.
        QTRY_VERIFY_WITH_TIMEOUT(f.daemon.hasClient(), 5000);
        QTRY_COMPARE(f.api->connectionStatus(), ConnectionStatus::connected);
    }
    // Read after the request and the reconnect, so that only the next state lies between this
    // value and the check. One report has to raise the version by exactly one.
    const quint64 before = f.api->catalogueVersion();
    QVERIFY(f.sendStateAndWait(next));
    QCOMPARE(f.api->catalogueVersion(), before + 1);
    const std::optional<CatalogueChange>& change = f.api->lastCatalogueChange();
    QCOMPARE(change.has_value(), changed.has_value());
    if (!change)
        return;
    // The change is relative to this version. A screen that last read an older one cannot use the
    // lists, since they cover only this step.
    QCOMPARE(change->since, before);
    QCOMPARE(change->filesetIds, *changed);
    QCOMPARE(change->statusIds, statuses);
    // Their entries read as the whole list has them.
    const QList<FilesetModel> entries = QCoro::waitFor(f.api->getFilesets(*changed));
    // The partial read and the full read are compared entry by entry. With an empty list of
    // changes the partial read must be empty as well, and the loop does not run.
    const QList<FilesetModel> all = QCoro::waitFor(f.api->getFilesetsList());
    QCOMPARE(entries.size(), changed->size());
    for (const FilesetModel& entry : entries) {
        const auto listed = std::find_if(all.cbegin(), all.cend(), [&entry](const FilesetModel& fileset) {
            return fileset.filesetRevisionId() == entry.filesetRevisionId();
        });
        // Checked before the iterator is used on the next line: an entry missing from the full
        // list would otherwise be read past its end.
        QVERIFY(listed != all.cend());
        QVERIFY(listed->sameContent(entry));
    }
}

void TestSession::secondSecurityMessageReplacesTheFirst() {
    Fixture f;
    QVERIFY(f.start());
    QSignalSpy changes(f.api.get(), &OrbidServerApi::securityChanged);
    f.daemon.send(securityJson("first"));
    QVERIFY(changes.wait(5000));
    // Called with an empty token, so only the security data can end the wait. It has already
    // arrived, so the call returns without a failure.
    QCOMPARE(failureOf(f.api->securityReceivedOrCancelled({})), QString());
    f.daemon.send(securityJson("second"));
    QVERIFY(changes.wait(5000));
    QCOMPARE(f.api->security()->certificate, QStringLiteral("second"));
    // Replacing the data must not put the session back into waiting: the call still ends at once
    // after the second message.
    QCOMPARE(failureOf(f.api->securityReceivedOrCancelled({})), QString());
}

void TestSession::securityIsNeverLogged() {
    test::LogCapture log;
    Fixture f;
    QVERIFY(f.start());
    QSignalSpy changes(f.api.get(), &OrbidServerApi::securityChanged);
    f.daemon.send(securityJson("SECRET-CERTIFICATE"));
    QVERIFY(changes.wait(5000));
    // The line for this message has to be in the log first. Without it the next check would also
    // pass if nothing had been logged at all.
    QVERIFY(log.contains(QStringLiteral("MsgWrapper MsgType.security")));
    QVERIFY(!log.contains(QStringLiteral("SECRET-CERTIFICATE")));
}

void TestSession::controllerStateLogLeavesSharedSecretsOut() {
    test::LogCapture log;
    Fixture f;
    QVERIFY(f.start());
    QVERIFY(f.sendStateAndWait(stateJson(
        true, {filesetJson(1, "INSTALLED", "Mail")},
        R"(,"inventorySettings":{"host":"h","sharedSecret":"TOPSECRET1"},"mdmSettings":{"sharedSecret":"TOPSECRET2"})")));
    // The state must have been logged in its readable form, with its filesets and installability,
    // before the missing secrets mean anything.
    QVERIFY(log.contains(QStringLiteral("[ORBID] Received ControllerState: ")));
    QVERIFY(log.contains(QStringLiteral("[ORBID] Fileset (1, Mail, KioskFilesetStatus.installed)")));
    QVERIFY(log.contains(QStringLiteral("[ORBID] Installability (null, null, null)")));
    // Both secrets begin with the same text, so this one check covers the inventory settings and
    // the MDM settings.
    QVERIFY(!log.contains(QStringLiteral("TOPSECRET")));
}

void TestSession::eventsReachOnlyPresentListeners() {
    Fixture f;
    QVERIFY(f.start());
    QVERIFY(f.sendStateAndWait(stateJson(true, {})));
    // Attached after the connection and the first state. The single update counted below shows
    // that earlier ones are not replayed to a listener that comes late.
    QSignalSpy late(f.api.get(), &ServerApi::onUpdate);
    f.daemon.send(R"({"msgType":"newUserNotifications","newUserNotifications":{}})");
    QVERIFY(late.wait(5000));
    QCOMPARE(late.size(), 1);
    QCOMPARE(late[0][0].value<ServerUpdate>(), ServerUpdate::userNotifications);
}

void TestSession::messagesAreHandledInArrivalOrder_data() {
    QTest::addColumn<QList<QByteArray>>("frames"); // written to the socket in one piece
    QTest::addColumn<bool>("closeAfter");
    QTest::addColumn<QStringList>("seen"); // per update: its kind and the cached fileset ids
    const QByteArray big = [] {
        // The ids run from 100 to 2099, which makes 2000 filesets. The expected text "appList
        // 2000" is therefore a count, while "appList 1" names the one cached fileset by its id.
        QList<QByteArray> filesets;
        for (int id = 100; id < 2100; ++id)
            filesets.append(filesetJson(id, "INSTALLED"));
        return stateJson(true, filesets);
    }();
    const QByteArray notification = R"({"msgType":"newUserNotifications","newUserNotifications":{}})";
    QTest::newRow("two states back to back")
        << QList<QByteArray>{stateJson(true, {filesetJson(1, "INSTALLED")}),
                             stateJson(true, {filesetJson(2, "INSTALLED")})}
        << false << QStringList{"appList 1", "appList 2"};
    // The big state takes longest to decode: the small ones around it must still wait their turn.
    QTest::newRow("small, big, small state")
        << QList<QByteArray>{stateJson(true, {filesetJson(1, "INSTALLED")}), big,
                             stateJson(true, {filesetJson(2, "INSTALLED")})}
        << false << QStringList{"appList 1", "appList 2000", "appList 2"};
    // The expected "userNotifications 2000" shows two things at once: the big state was fully
    // applied before the notification was handled, and the third frame was not yet.
    QTest::newRow("a notification between states keeps its place")
        << QList<QByteArray>{big, notification, stateJson(true, {filesetJson(3, "INSTALLED")})} << false
        << QStringList{"appList 2000", "userNotifications 2000", "appList 3"};
    // The daemon closes right after its last frame: what came before the close is still handled,
    // before the close (the second entry) is.
    QTest::newRow("state, then the daemon closes")
        << QList<QByteArray>{big} << true << QStringList{"appList 2000", "appList 2000"};
}

void TestSession::messagesAreHandledInArrivalOrder() {
    QFETCH(QList<QByteArray>, frames);
    QFETCH(bool, closeAfter);
    QFETCH(QStringList, seen);
    // One entry per update: its kind and the cache as the update finds it (a count for big ones).
    // Made before the session, which still reports its close when it goes.
    QStringList updates;
    Fixture f;
    QVERIFY(f.start());
    QVERIFY(f.sendStateAndWait(stateJson(true, {})));
    // The handler runs inside the signal's emission, so it sees the cache exactly as that update
    // left it. A later look from the test function would see only the final state. Using the
    // session as context ends the connection together with it.
    connect(f.api.get(), &ServerApi::onUpdate, f.api.get(), [&](ServerUpdate update) {
        const QList<KioskFileset>& cached = f.api->filesets();
        const QString filesets = cached.size() == 1 ? QString::number(cached[0].filesetRevisionId)
                                                    : QString::number(cached.size());
        updates.append((update == ServerUpdate::appList ? QStringLiteral("appList ")
                                                        : QStringLiteral("userNotifications ")) +
                       filesets);
    });
    QByteArray bytes;
    for (const QByteArray& frame : frames)
        bytes += FakeDaemon::frame(frame);
    f.daemon.sendRaw(bytes);
    if (closeAfter)
        f.daemon.dropClient();
    QTRY_VERIFY_WITH_TIMEOUT(updates.size() >= seen.size(), 15000);
    QCOMPARE(updates.mid(0, seen.size()), seen); // a reconnect may follow a close
}

void TestSession::unreadableMessagesAreSkipped_data() {
    QTest::addColumn<QByteArray>("bad");
    QTest::addColumn<QString>("logged");
    // Each row is a complete frame with a valid header, so only its content is bad. This one is
    // correct JSON, but an array where an object is expected.
    QTest::newRow("JSON array") << FakeDaemon::frame("[1,2]")
                                << QStringLiteral("[ORBID] Failed to parse message: InvalidMessage: ");
    QTest::newRow("not JSON") << FakeDaemon::frame("{nope")
                              << QStringLiteral("[ORBID] Failed to parse message: InvalidMessage: ");
    QTest::newRow("fileset without kioskInfo")
        << FakeDaemon::frame(
               R"({"msgType":"controllerState","controllerState":{"fileset":[{"filesetRevisionId":9}]}})")
        << QStringLiteral("[ORBID] Failed to decode message from orbid, skipping it");
    QTest::newRow("security without body")
        << FakeDaemon::frame(R"({"msgType":"security"})")
        << QStringLiteral("[ORBID] Received security message without its body, ignoring");
    // An unknown message type is treated as a controller state without its body, which is why the
    // expected line speaks of a state.
    QTest::newRow("state without body")
        << FakeDaemon::frame(R"({"msgType":"somethingNew"})")
        << QStringLiteral("[ORBID] Received controllerState message without state, ignoring");
    // The frame is well formed and its type is known, but it is one the kiosk sends and does not
    // expect to receive.
    QTest::newRow("unexpected type")
        << FakeDaemon::frame(R"({"msgType":"installReq","installReq":{"filesets":[]}})")
        << QStringLiteral("[ORBID] Received unexpected message type: MsgType.installReq, ignoring");
}

void TestSession::unreadableMessagesAreSkipped() {
    QFETCH(QByteArray, bad);
    QFETCH(QString, logged);
    test::LogCapture log;
    Fixture f;
    QSignalSpy updates(f.api.get(), &ServerApi::onUpdate);
    QVERIFY(f.start());
    // The two updates that come from connecting are waited for and cleared, so that the count
    // below covers the three frames alone.
    QTRY_COMPARE(updates.size(), 2); // connected
    updates.clear();
    // The bad frame stands between two good ones in the same write. The first state shows that
    // messages were handled before it, and the second that reading goes on after it.
    f.daemon.sendRaw(FakeDaemon::frame(stateJson(true, {filesetJson(1, "INSTALLED")})) + bad +
                     FakeDaemon::frame(stateJson(true, {filesetJson(2, "INSTALLED")})));
    // Three frames must give two updates: the bad one is logged once and reported to nobody.
    QTRY_COMPARE(updates.size(), 2);
    QVERIFY2(log.messages().filter(logged).size() == 1, qPrintable(log.lines().join('\n')));
    QCOMPARE(f.api->filesets().size(), 1);
    QVERIFY(f.api->cachedFileset(2));
    QVERIFY(f.daemon.hasClient());
    QVERIFY(!log.contains(QStringLiteral("Orbid socket closed")));
}

void TestSession::brokenFrameHeaderClosesAndReconnects() {
    test::LogCapture log;
    Fixture f;
    QVERIFY(f.start());
    // A bad header is treated differently from bad content. An unreadable message in a proper
    // frame is skipped, whereas this costs the connection and the session opens a new one.
    f.daemon.sendRaw(QByteArray::fromHex("7fffffff") + "{}");
    QTRY_VERIFY(log.contains(QStringLiteral("[ORBID] Orbid socket closed, reconnecting")));
    QTRY_VERIFY(log.messages().count(QStringLiteral("[ORBID] Connected to orbid")) == 2);
}

void TestSession::reconnectPauseAfterAConnectionWithoutAFrame_data() {
    QTest::addColumn<QByteArray>("sent"); // what the peer sends on every connection before it closes
    QTest::addColumn<bool>("pause");
    QTest::newRow("nothing") << QByteArray() << true;
    QTest::newRow("broken frame header") << QByteArray::fromHex("7fffffff") << true;
    // One byte short of a whole frame. Nothing can be handed on for decoding, so this counts as a
    // connection without a frame, even though nearly all its bytes arrived.
    QTest::newRow("half a frame") << FakeDaemon::frame(stateJson(true, {})).chopped(1) << true;
    // The content cannot be read, but a whole frame did arrive. That alone decides about the
    // pause, not whether the message was of any use.
    QTest::newRow("unreadable frame") << FakeDaemon::frame("[1]") << false;
    QTest::newRow("controller state") << FakeDaemon::frame(stateJson(true, {})) << false;
}

void TestSession::reconnectPauseAfterAConnectionWithoutAFrame() {
    QFETCH(QByteArray, sent);
    QFETCH(bool, pause);
    // A peer that answers every connection and closes it: the kiosk must not spin against it.
    QTcpServer peer;
    QVERIFY(peer.listen(QHostAddress::LocalHost));
    int connections = 0;
    QElapsedTimer sinceFirst;
    connect(&peer, &QTcpServer::newConnection, this, [&] {
        // One signal may stand for several waiting connections, so they are taken until none is
        // left.
        while (QTcpSocket* socket = peer.nextPendingConnection()) {
            if (++connections == 1)
                sinceFirst.start();
            // disconnectFromHost lets the written bytes go out before it closes, so the kiosk gets
            // them ahead of the close.
            socket->write(sent);
            socket->disconnectFromHost();
            connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    // Without a pause the connections follow each other long before a pause this long could end.
    const auto reconnectDelay = pause ? 1s : 60s;
    MockAppConfigurationService configuration(configurationFor(peer.serverPort()));
    OrbidServerApi api(configuration, {reconnectDelay, 300ms});
    api.init();
    QTRY_VERIFY(connections >= 1);
    if (pause) {
        QTRY_VERIFY_WITH_TIMEOUT(connections == 2, 3000); // the pause ends like after a failed connect
        // A coarse timer may fire up to 5 % early.
        QVERIFY2(sinceFirst.elapsed() >= 900, qPrintable(QString::number(sinceFirst.elapsed())));
    } else {
        // More than two connections within the default limit of 5 seconds are impossible if the
        // session pauses for 60 seconds even once between them.
        QTRY_VERIFY2(connections > 2, "a connection that delivered a frame is followed by another at once");
    }
    QCoro::waitFor(api.disconnectFromOrbid());
}

void TestSession::failedWriteRunsNoFollowUp() {
    test::LogCapture log;
    Fixture f({10s, 300ms});
    QVERIFY(f.start());
    // The installation request echoes the fileset's record: one this large cannot leave the kiosk
    // while the daemon reads nothing.
    const QByteArray title(24 * 1024 * 1024, 'x');
    QVERIFY(f.sendStateAndWait(stateJson(true, {filesetJson(1, "NOT_INSTALLED", title.constData())})));
    QList<FilesetStatus> statuses;
    FilesetInstallationStatusModel& status = f.api->installationStatus(1);
    // Records each status the fileset passes through. The final value alone would not reveal a
    // short spell as pending that was reverted when the connection went.
    connect(&status, &FilesetInstallationStatusModel::changed, this,
            [&] { statuses.append(status.status()); });
    f.daemon.stopReading();

    bool done = false;
    [](OrbidServerApi& api, bool& done) -> QCoro::Task<> {
        co_await api.installFileset(1);
        done = true;
    }(*f.api, done);
    // Part of the request has left and the rest is stuck, which is the situation under test.
    // Cutting the connection any earlier might find the write not yet begun.
    QTRY_VERIFY(f.daemon.hasUnreadBytes()); // part of the frame is on its way
    QVERIFY(!done);
    f.daemon.abortClient();

    // The flag is set only if the call returns normally, so a failed write of an installation
    // request is logged and does not throw.
    QTRY_VERIFY(done);
    QVERIFY(log.contains(QStringLiteral("[ORBID] Failed to write message to orbid")));
    // The request never reached the daemon: the fileset was never marked as requested.
    QVERIFY2(!statuses.contains(FilesetStatus::pendingInstallation), qPrintable(toString(statuses.value(0))));
    QCOMPARE(toString(status.status()), toString(FilesetStatus::notInstalled));
}

void TestSession::sendOutlivingTheSessionFailsWithoutTouchingIt() {
    // Held by pointer so that the test can destroy session, configuration and daemon at a chosen
    // moment, while its own variables live on.
    auto f = std::make_unique<Fixture>(OrbidSessionTiming{10s, 300ms});
    QVERIFY(f->start());
    QVERIFY(f->sendStateAndWait(stateJson(true, {filesetJson(1, "NOT_INSTALLED")})));
    f->daemon.stopReading();

    // A request too large to leave the kiosk while the daemon reads nothing: its send waits in the
    // connection's writer, which the session's end leaves to be deleted later.
    QString failure;
    bool done = false;
    [](OrbidServerApi& api, QString& failure, bool& done) -> QCoro::Task<> {
        try {
            co_await api.getUserNotifications(QString(24 * 1024 * 1024, u'x'));
        } catch (const KioskException& error) {
            failure = error.toString();
        }
        done = true;
    }(*f->api, failure, done);
    QTRY_VERIFY(f->daemon.hasUnreadBytes());
    QVERIFY(!done);
    // Stops and destroys the session while the request is still suspended. When the coroutine
    // resumes it touches only failure and done, which belong to this function and not to the
    // fixture.
    f.reset();

    // The failed send must neither go on into the gone session's pending requests nor pass as sent.
    QTRY_VERIFY(done);
    // The text tells this end from a timeout, which the limit of 300 ms could otherwise bring
    // about.
    QVERIFY2(failure.contains(QStringLiteral("The session ended")), qPrintable(failure));
}

void TestSession::notificationRequestWithoutTheDaemonFailsAtOnce() {
    // An answer time limit far beyond the test's waits: only an immediate failure passes.
    Fixture f(OrbidSessionTiming{50ms, 60s});
    // The fixture is not started here, so the session has not begun to connect when the request is
    // made.
    QString failure;
    bool done = false;
    [](OrbidServerApi& api, QString& failure, bool& done) -> QCoro::Task<> {
        try {
            co_await api.getUserNotifications(QStringLiteral("ada"));
        } catch (const ServerApiException& error) {
            failure = error.toString();
        }
        done = true;
    }(*f.api, failure, done);
    QTRY_VERIFY_WITH_TIMEOUT(done, 2000);
    QVERIFY2(failure.contains(QStringLiteral("Not connected to orbid")), qPrintable(failure));
}

void TestSession::responsesFindTheirCallers() {
    Fixture f;
    QVERIFY(f.start());
    std::optional<GetUserNotificationsResponse> first;
    std::optional<QJsonObject> second;
    // Two requests of different kinds are under way at once. They are started in this order, so
    // the notification request is frame 0 and the status request frame 1.
    [](OrbidServerApi& api, auto& out) -> QCoro::Task<> {
        out = co_await api.getUserNotifications(QStringLiteral("ada"));
    }(*f.api, first);
    [](OrbidServerApi& api, auto& out) -> QCoro::Task<> { out = co_await api._fetchClientStatus(); }(*f.api,
                                                                                                     second);
    QVERIFY(f.daemon.waitForFrames(2));
    const QJsonObject notificationsRequest = jsonOf(f.daemon.received()[0]);
    QCOMPARE(notificationsRequest[QStringLiteral("getUserNotificationsReq")][QStringLiteral("username")]
                 .toString(),
             QStringLiteral("ada"));
    const qint64 notificationsId =
        notificationsRequest[QStringLiteral("getUserNotificationsReq")][QStringLiteral("requestId")]
            .toInteger();
    const qint64 statusId =
        jsonOf(f.daemon.received()[1])[QStringLiteral("clientStatusReq")][QStringLiteral("requestId")]
            .toInteger();
    // Both kinds share one connection, and their numbers must differ as well, so that an answer
    // cannot be matched to the wrong caller.
    QVERIFY(notificationsId != statusId);

    // Answered in the other order.
    f.daemon.send(
        QStringLiteral(
            R"({"msgType":"clientStatusResp","clientStatusResp":{"requestId":%1,"clientStatusJson":"{\"clientName\":\"Mac-7\"}"}})")
            .arg(statusId)
            .toUtf8());
    // The answer repeats the number taken from the request. Its jsonMessage is JSON inside a
    // string, as clientStatusJson is above, where the inner quotes had to be escaped.
    f.daemon.send(
        QStringLiteral(
            R"({"msgType":"getUserNotificationsResp","getUserNotificationsResp":{"requestId":%1,"notifications":[{"messageId":5,"jsonMessage":"{}"}]}})")
            .arg(notificationsId)
            .toUtf8());
    QTRY_VERIFY(first && second);
    QCOMPARE(second->value(QStringLiteral("clientName")).toString(), QStringLiteral("Mac-7"));
    QCOMPARE(first->notifications.size(), 1);
    QCOMPARE(first->notifications[0].messageId, 5);
}

void TestSession::unknownAndLateResponsesAreDiscarded() {
    test::LogCapture log;
    Fixture f;
    QVERIFY(f.start());
    // The daemon receives the request but gives no answer, so the limit of 300 ms from the fixture
    // ends it.
    QCOMPARE(failureOf(f.api->_fetchClientStatus()),
             QStringLiteral("ServerApiTimeoutException / ServerApiException: Timeout"));
    QVERIFY(f.daemon.waitForFrames(1));
    const qint64 lateId =
        jsonOf(f.daemon.received()[0])[QStringLiteral("clientStatusReq")][QStringLiteral("requestId")]
            .toInteger();
    // This number was valid once, but its caller has already been told of the timeout. The answer
    // is dropped in the same way as the next one, whose number belongs to no request of this test.
    f.daemon.send(
        QStringLiteral(
            R"({"msgType":"clientStatusResp","clientStatusResp":{"requestId":%1,"clientStatusJson":"{}"}})")
            .arg(lateId)
            .toUtf8());
    f.daemon.send(
        R"({"msgType":"getUserNotificationsResp","getUserNotificationsResp":{"requestId":987654}})");
    QTRY_VERIFY(log.contains(
        QStringLiteral("[ORBID] Received clientStatusResponse without a pending request, discarding")));
    QTRY_VERIFY(log.contains(QStringLiteral(
        "[ORBID] Received getUserNotificationsResponse without a pending request, discarding")));
}

void TestSession::deviceCheck_data() {
    QTest::addColumn<QByteArray>("extra");
    QTest::addColumn<bool>("enrolled");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("locked");
    QTest::newRow("locked wins over missing")
        << QByteArray(R"(,"lockedStatus":true,"trackingState":"Missing")") << true
        << QStringLiteral("ServerApiDeviceLockedException / ServerApiException") << true;
    QTest::newRow("missing") << QByteArray(R"(,"lockedStatus":false,"trackingState":"Missing")") << true
                             << QStringLiteral("ServerApiDeviceMissingException / ServerApiException")
                             << false;
    // Locked is set in the state but has no effect on a device that is not enrolled: there is no
    // failure, and the device is not reported as locked either.
    QTest::newRow("not enrolled") << QByteArray(R"(,"lockedStatus":true)") << false << QString() << false;
    QTest::newRow("fine") << QByteArray(R"(,"trackingState":"Tracked")") << true << QString() << false;
}

void TestSession::deviceCheck() {
    QFETCH(QByteArray, extra);
    QFETCH(bool, enrolled);
    QFETCH(QString, failure);
    QFETCH(bool, locked);
    Fixture f;
    QVERIFY(f.start());
    // An empty list of filesets is enough, as the check looks only at the device's own fields.
    QByteArray state = stateJson(true, {}, extra);
    if (!enrolled)
        state.replace(R"("enrolled":true)", R"("enrolled":false)");
    QVERIFY(f.sendStateAndWait(state));
    // The empty token leaves the state as the only way for the wait to end. A locked or missing
    // device makes the call throw, though the state has arrived.
    QCOMPARE(failureOf(f.api->stateReceivedOrCancelled({})), failure);
    QCOMPARE(f.api->deviceLockedState()->locked, locked);
}

void TestSession::cancelledTokenEndsTheWaitForTheFirstState() {
    Fixture f;
    const auto token = f.api->newCancelToken();
    // The fixture is not started, so no state can come and only this cancellation can end the
    // wait. It fires after 20 ms, once failureOf is already running the event loop. The token is
    // also the timer's context, so the timer does nothing if the token is gone by then.
    QTimer::singleShot(20, token.get(), [token = token.get()] { token->cancel(); });
    QCOMPARE(failureOf(f.api->stateReceivedOrCancelled(token)),
             QStringLiteral("ServerApiCancelledException / ServerApiException"));
}

void TestSession::stopEndsAnOpenConnectionAtOnce() {
    test::LogCapture log;
    Fixture f({10s, 300ms});
    QVERIFY(f.start());
    QVERIFY(f.sendStateAndWait(stateJson(true, {})));
    QCoro::waitFor(f.api->disconnectFromOrbid());
    // A requested stop is logged with the same words as a lost connection. What tells them apart
    // is that no second attempt to connect follows.
    QVERIFY(log.contains(QStringLiteral("[ORBID] Orbid socket closed, reconnecting")));
    // The stop waited for the connection loop's end: nothing is left that could connect again.
    QCOMPARE(log.messages().count(
                 QStringLiteral("[ORBID] Connecting to orbid at localhost:%1").arg(f.daemon.port())),
             1);
    QCOMPARE(f.api->connectionStatus(), ConnectionStatus::notConnectedToORBID);
}

void TestSession::stopEndsTheReconnectPause() {
    FakeDaemon daemon;
    QVERIFY(daemon.listen());
    const quint16 port = daemon.port();
    daemon.stopListening();
    MockAppConfigurationService configuration(configurationFor(port));
    // With a pause of an hour the stop can return in time only by interrupting the pause, not by
    // waiting it out.
    OrbidServerApi api(configuration, {1h, 300ms});
    test::LogCapture log;
    api.init();
    // The failed attempt is waited for first, because the pause begins only after it. A stop
    // before that would test the end of an attempt instead.
    QTRY_VERIFY(log.contains(QStringLiteral("Failed to connect to orbid")));
    QElapsedTimer timer;
    timer.start();
    QCoro::waitFor(api.disconnectFromOrbid());
    QVERIFY(timer.elapsed() < 60000); // finished at all: the pause is an hour
}

void TestSession::configurationIsKeptAcrossReads() {
    OrbidAppConfiguration configuration;
    configuration.server = QStringLiteral("mdm.example.org");
    MockAppConfigurationService service(configuration);
    OrbidServerApi api(service);
    // Read before the session is started and then once more: the second read must give the same
    // configuration as the first.
    QCOMPARE(QCoro::waitFor(api.getConfiguration()).server, QStringLiteral("mdm.example.org"));
    QCOMPARE(QCoro::waitFor(api.getConfiguration()).server, QStringLiteral("mdm.example.org"));
    api.init();
    configuration.server = QStringLiteral("other.example.org");
    // A configuration published while the session runs replaces the kept one, so the next read
    // gives the new server without a restart.
    service.publish(configuration);
    QCOMPARE(QCoro::waitFor(api.getConfiguration()).server, QStringLiteral("other.example.org"));
    QCoro::waitFor(api.disconnectFromOrbid());
}

void TestSession::configurationPublishedDuringTheFirstReadIsKept() {
    FakeDaemon daemon;
    QVERIFY(daemon.listen());
    MockAppConfigurationService service(configurationFor(1)); // nothing listens there
    OrbidServerApi api(service, {50ms, 300ms});
    api.init(); // the first read takes a while; a change of the file comes meanwhile
    // Published straight after init returns, before the test runs the event loop again. The result
    // of the first read, with port 1, arrives later and must not overwrite this newer one.
    service.publish(configurationFor(daemon.port()));
    QVERIFY(daemon.waitForClient());
    QCOMPARE(QCoro::waitFor(api.getConfiguration()).kioskPort, daemon.port());
    QCoro::waitFor(api.disconnectFromOrbid());
}

void TestSession::destroyedWhileConnecting_data() {
    QTest::addColumn<bool>("listening");
    QTest::newRow("daemon listening") << true;
    QTest::newRow("port closed") << false;
}

void TestSession::destroyedWhileConnecting() {
    QFETCH(bool, listening);
    FakeDaemon daemon;
    QVERIFY(daemon.listen());
    if (!listening)
        daemon.stopListening();
    MockAppConfigurationService configuration(configurationFor(daemon.port()));
    // Created with plain new, because the log appender below has the session delete itself in the
    // middle of the test.
    auto* api = new OrbidServerApi(configuration, {50ms, 300ms});
    // The session goes in the event-loop turn after it started to connect, while the attempt runs.
    class DeleteOnConnecting : public LogAppender {
    public:
        explicit DeleteOnConnecting(OrbidServerApi* api) : m_api(api) {}
        // Called from within the session's own logging, so deleting the session here would pull it
        // away under its running method. The deletion is queued instead. The pointer is exchanged
        // for null first, so a second matching line does not ask for it again.
        void append(const LogRecord& record) override {
            if (m_api && record.message.startsWith(QStringLiteral("[ORBID] Connecting to orbid")))
                QMetaObject::invokeMethod(std::exchange(m_api, nullptr), &QObject::deleteLater,
                                          Qt::QueuedConnection);
        }

    private:
        OrbidServerApi* m_api;
    };
    const auto deleter = std::make_shared<DeleteOnConnecting>(api);
    addLogAppender(deleter);
    // Turns null when the session is deleted, which lets the test wait for the deletion without
    // touching the object.
    QPointer<OrbidServerApi> watched(api);
    api->init();
    QTRY_VERIFY(!watched);
    removeLogAppender(deleter);
    // The aborted attempt and the socket's deletion come after; neither may reach the session. A
    // probe that connects the same way now gets its outcome after theirs (and the waits below
    // deliver the deferred deletions).
    QTcpSocket probe;
    probe.connectToHost(QStringLiteral("localhost"), daemon.port());
    QTRY_VERIFY(probe.state() == QAbstractSocket::ConnectedState
                || probe.error() == QAbstractSocket::ConnectionRefusedError);
}

void TestSession::versionText_data() {
    QTest::addColumn<QByteArray>("clientStatus");
    QTest::addColumn<QString>("version");
    // One byte for each part: 16, 2, 3 and a last 9, together 268567305. The expected text is
    // 16.2.3, so the lowest byte must not show up in it.
    const qint64 packed = (16ll << 24) + (2 << 16) + (3 << 8) + 9;
    QTest::newRow("with revision")
        << QStringLiteral(R"({"versionNumber":%1,"revision":5})").arg(packed).toUtf8()
        << QStringLiteral("16.2.3 (Rev. 5)");
    QTest::newRow("without revision")
        << QStringLiteral(R"({"versionNumber":%1})").arg(packed).toUtf8() << QStringLiteral("16.2.3");
    // A revision of null reads like a missing one: no empty brackets and no "null" in the text.
    QTest::newRow("null revision")
        << QStringLiteral(R"({"versionNumber":%1,"revision":null})").arg(packed).toUtf8()
        << QStringLiteral("16.2.3");
    // 16777216 is 1 shifted left by 24 bits, hence 1.0.0. The revision may be text as well as a
    // number and is shown as it stands.
    QTest::newRow("text revision") << QByteArray(R"({"versionNumber":16777216,"revision":"a1b2"})")
                                   << QStringLiteral("1.0.0 (Rev. a1b2)");
}

void TestSession::versionText() {
    QFETCH(QByteArray, clientStatus);
    QFETCH(QString, version);
    QCOMPARE(getVersion(jsonOf(clientStatus)), version);
}

void TestSession::lastConnected_data() {
    QTest::addColumn<QByteArray>("clientStatus");
    QTest::addColumn<qint64>("secondsSinceEpoch"); // 0: none
    QTest::newRow("moment") << QByteArray(R"({"lastSuccessfulConnection":1700000000})") << qint64(1700000000);
    // A stored zero means no connection so far. It must not come out as a moment in 1970.
    QTest::newRow("zero") << QByteArray(R"({"lastSuccessfulConnection":0})") << qint64(0);
    QTest::newRow("null") << QByteArray(R"({"lastSuccessfulConnection":null})") << qint64(0);
    QTest::newRow("absent") << QByteArray("{}") << qint64(0);
}

void TestSession::lastConnected() {
    QFETCH(QByteArray, clientStatus);
    QFETCH(qint64, secondsSinceEpoch);
    const std::optional<QDateTime> moment = getLastConnected(jsonOf(clientStatus));
    QCOMPARE(moment.has_value(), secondsSinceEpoch != 0);
    if (moment) {
        QCOMPARE(moment->toSecsSinceEpoch(), secondsSinceEpoch);
        // The status holds seconds since the epoch, but the moment is handed out in local time,
        // ready to be displayed.
        QCOMPARE(moment->timeSpec(), Qt::LocalTime);
    }
}

namespace {

// The version number is 17 * 16777216 + 2 * 65536 + 3 * 256 = 285344512, which reads as 17.2.3,
// and there is no revision. One test replaces the text "modelNumber":42, so that part has to stay
// in exactly this form.
const QByteArray fullClientStatus =
    R"({"clientName":"Mac-7","currentStatus":"Idle","connectedToServer":true,"updatesFound":false,)"
    R"("platform":"macOS 14.5","modelNumber":42,"isArchived":false,"versionNumber":285344512,)"
    R"("lastSuccessfulConnection":1700000000})";

// Answers the kiosk's next client-status request with this status object.
bool answerClientStatus(FakeDaemon& daemon, qsizetype frameIndex, const QByteArray& clientStatus) {
    // The index counts from zero over all frames the daemon has received, so index 0 needs one
    // frame. False means that the request did not arrive in time.
    if (!daemon.waitForFrames(frameIndex + 1))
        return false;
    const qint64 id =
        jsonOf(daemon.received()[frameIndex])[QStringLiteral("clientStatusReq")][QStringLiteral("requestId")]
            .toInteger();
    // The status goes in as a string, and the JSON writer escapes its quotes. The request's own
    // number is repeated so that the session finds the waiting caller.
    QJsonObject body{{QStringLiteral("requestId"), id},
                     {QStringLiteral("clientStatusJson"), QString::fromUtf8(clientStatus)}};
    QJsonObject envelope{{QStringLiteral("msgType"), QStringLiteral("clientStatusResp")},
                         {QStringLiteral("clientStatusResp"), body}};
    daemon.send(QJsonDocument(envelope).toJson(QJsonDocument::Compact));
    return true;
}

} // namespace

void TestSession::desktopInformationFromClientStatus() {
    Fixture f;
    // Configuration and session are built anew before the start, because this test needs a server
    // and boosters. The port stays that of the fixture's daemon, or the new session would not
    // reach it.
    OrbidAppConfiguration configuration = configurationFor(f.daemon.port());
    configuration.server = QStringLiteral("mdm.example.org");
    configuration.primaryPort = 20015;
    configuration.boosters[1] = {QStringLiteral("booster.example.org"), 20030};
    // This entry must be missing from the model: the address list checked below holds booster 1
    // alone.
    configuration.boosters[3] = {QStringLiteral("no.booster.set"), 20040};
    f.configuration = std::make_unique<MockAppConfigurationService>(configuration);
    f.api = std::make_unique<OrbidServerApi>(*f.configuration, OrbidSessionTiming{50ms, 2s});
    QVERIFY(f.start());
    std::optional<DesktopInformationModel> model;
    [](OrbidServerApi& api, auto& out) -> QCoro::Task<> {
        out = co_await api.getDesktopGeneralInformation();
    }(*f.api, model);
    QVERIFY(answerClientStatus(f.daemon, 0, fullClientStatus));
    QTRY_VERIFY(model);
    QCOMPARE(model->clientName, QStringLiteral("Mac-7"));
    QCOMPARE(model->currentStatus, QStringLiteral("Idle"));
    QVERIFY(model->connectedToServer);
    QCOMPARE(model->clientPlatform, QStringLiteral("macOS 14.5"));
    QCOMPARE(model->modelNumber, 42);
    QCOMPARE(model->clientVersion, QStringLiteral("17.2.3"));
    QCOMPARE(model->serverAddress, QStringLiteral("mdm.example.org:20015"));
    QCOMPARE(model->boosterAddresses, QStringList{QStringLiteral("booster.example.org:20030")});
    // Neither the status object nor this test's configuration sets the interval, so this is the
    // value used when nobody gives one.
    QCOMPARE(model->tickleInterval, 120);
    QCOMPARE(model->lastSuccessfulConnection->toSecsSinceEpoch(), 1700000000);
}

void TestSession::desktopInformationRejectsBadClientStatus() {
    Fixture f({50ms, 2s});
    QVERIFY(f.start());
    // Three outcomes stay distinct: "pending" while the call runs, empty after a success, and the
    // exception's text after a failure.
    QString failure = QStringLiteral("pending");
    [](OrbidServerApi& api, QString& out) -> QCoro::Task<> {
        try {
            co_await api.getDesktopGeneralInformation();
            out.clear();
        } catch (const KioskException& error) {
            out = error.typeName() + QStringLiteral(" / ") + error.toString();
        }
    }(*f.api, failure);
    QByteArray mistyped = fullClientStatus;
    // The same number, but as a string. The value is not converted quietly: the whole status is
    // rejected, and the message names the field.
    mistyped.replace(R"("modelNumber":42)", R"("modelNumber":"42")");
    QVERIFY(answerClientStatus(f.daemon, 0, mistyped));
    QTRY_VERIFY(failure != QStringLiteral("pending"));
    QCOMPARE(failure, QStringLiteral("ServerApiException / ServerApiException: client status: "
                                     "\"modelNumber\" is missing or of the wrong type"));
}

void TestSession::desktopInformationWhileDisconnected() {
    Fixture f({50ms, 300ms});
    QVERIFY(f.start());
    // Nothing built yet: the request is still attempted, and times out.
    f.daemon.stopListening();
    QSignalSpy updates(f.api.get(), &ServerApi::onUpdate);
    f.daemon.dropClient();
    // The session has to have noticed the close before the request is made, so that the request
    // really meets a missing connection.
    QVERIFY(updates.wait(5000));
    // Unlike a request for notifications, which fails at once without a connection, this one runs
    // into the 300 ms limit.
    QCOMPARE(failureOf(f.api->getDesktopGeneralInformation()),
             QStringLiteral("ServerApiTimeoutException / ServerApiException: Timeout"));

    // Once built, the last model is served while the link is down, without asking anybody.
    QVERIFY(f.daemon.listen(f.daemon.port()));
    QVERIFY(f.daemon.waitForClient());
    std::optional<DesktopInformationModel> first;
    [](OrbidServerApi& api, auto& out) -> QCoro::Task<> {
        out = co_await api.getDesktopGeneralInformation();
    }(*f.api, first);
    // The number of frames received so far is also the zero-based index of the next one, which is
    // the request just started.
    const qsizetype sent = f.daemon.received().size();
    QVERIFY(answerClientStatus(f.daemon, sent, fullClientStatus));
    QTRY_VERIFY(first);
    f.daemon.stopListening();
    f.daemon.dropClient();
    QVERIFY(updates.wait(5000));
    std::optional<DesktopInformationModel> cached;
    [](OrbidServerApi& api, auto& out) -> QCoro::Task<> {
        out = co_await api.getDesktopGeneralInformation();
    }(*f.api, cached);
    QTRY_VERIFY(cached);
    // The daemon is gone and answers nothing, so an equal model can only be the one kept from
    // before. A second request would have ended in a timeout.
    QCOMPARE(*cached, *first);
}

// Runs the tests under a QCoreApplication, which gives sockets, timers and coroutines their event
// loop without needing a display. The generated moc code is included after it because the class
// with Q_OBJECT is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
