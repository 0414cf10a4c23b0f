// Runs the built orbid-sim as a separate process and talks to it over real sockets, as the kiosk does.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSslKey>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "common/sim_process.h"
#include <memory>

namespace {

QString simulatorPath() {
    return qEnvironmentVariable("KIOSK_BIN_DIR") + QStringLiteral("/orbid-sim");
}

// Three filesets are enough to play every action: 501 not installed, 502 installed, 503 a store app.
const char* const kFixtureCatalogue = R"({
  "controllerState": {
    "connected": true, "enrolled": true, "lockedStatus": false, "trackingState": "Tracked",
    "deviceId": "TEST-DEVICE",
    "fileset": [
      {"filesetId": 1, "filesetRevisionId": 501, "status": "NOT_INSTALLED", "progress": 0.0, "isVpp": false,
       "kioskInfo": {"title": "Plain App", "filesetType": "TypeNormalFileset"}},
      {"filesetId": 2, "filesetRevisionId": 502, "status": "INSTALLED", "progress": 1.0, "isVpp": false,
       "kioskInfo": {"title": "Installed App", "filesetType": "TypeNormalFileset"}},
      {"filesetId": 3, "filesetRevisionId": 503, "status": "NOT_INSTALLED", "progress": 0.0, "isVpp": true,
       "kioskInfo": {"title": "Store App", "filesetType": "TypeAppStoreMacApp"}}
    ]
  },
  "notifications": [{"messageId": 5, "title": "Hello", "author": "IT", "body": "Welcome", "expiresInSeconds": 3600}]
})";

// The kiosk's end of the link: frames of a 4-byte big-endian length and a JSON object.
class KioskClient {
public:
    explicit KioskClient(quint16 port) {
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        m_socket.waitForConnected(5000);
    }

    bool connected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }

    void send(const QString& type, const QJsonObject& body) {
        // Written the way the kiosk writes it: every body key, null except the one carried.
        QJsonObject envelope{{"msgType", type}};
        for (const char* key : {"controllerState", "installReq", "uninstallReq", "reinstallReq", "security",
                                "getUserNotificationsReq", "ackUserNotificationReq", "clientStatusReq"})
            envelope[key] = QJsonValue::Null;
        if (!body.isEmpty())
            envelope[type] = body;
        const QByteArray payload = QJsonDocument(envelope).toJson(QJsonDocument::Compact);
        QByteArray header(4, Qt::Uninitialized);
        qToBigEndian<qint32>(qint32(payload.size()), header.data());
        m_socket.write(header + payload);
        m_socket.waitForBytesWritten(5000);
    }

    // The next message, or an empty object after 5 seconds of silence or a closed connection.
    QJsonObject next() {
        while (true) {
            if (m_buffer.size() >= 4) {
                const qint32 length = qFromBigEndian<qint32>(m_buffer.constData());
                if (m_buffer.size() >= 4 + length) {
                    const QJsonObject message = QJsonDocument::fromJson(m_buffer.mid(4, length)).object();
                    m_buffer.remove(0, 4 + length);
                    return message;
                }
            }
            if (!m_socket.waitForReadyRead(5000))
                return {};
            m_buffer += m_socket.readAll();
        }
    }

    // Skips messages of other types (state resends, notification signals) until one of this type.
    QJsonObject nextOfType(const QString& type) {
        for (QJsonObject message = next(); !message.isEmpty(); message = next()) {
            if (message["msgType"].toString() == type)
                return message[type].toObject();
        }
        return {};
    }

    bool waitForDisconnected() {
        return m_socket.state() == QAbstractSocket::UnconnectedState || m_socket.waitForDisconnected(5000);
    }

    // The raw bytes received until count have come, the peer closed or 5 seconds passed in silence.
    QByteArray rawBytes(qsizetype count) {
        while (m_buffer.size() < count && connected() && m_socket.waitForReadyRead(5000))
            m_buffer += m_socket.readAll();
        m_buffer += m_socket.readAll();
        return m_buffer;
    }

private:
    QTcpSocket m_socket;
    QByteArray m_buffer;
};

QJsonObject filesetOf(const QJsonObject& state, int revisionId) {
    for (const QJsonValue& fileset : state["fileset"].toArray()) {
        if (fileset["filesetRevisionId"].toInt() == revisionId)
            return fileset.toObject();
    }
    return {};
}

} // namespace

class TestOrbidSim : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void connectSendsDemoStateAndSecurity();
    void clientStatusAnswersWithSameRequestId();
    void actionPlaysRisingProgressToOutcome_data();
    void actionPlaysRisingProgressToOutcome();
    void licenceAssociationInstallsOnSecondRequest();
    void deviceSwitchesReachControllerState_data();
    void deviceSwitchesReachControllerState();
    void notificationsAddListAndAcknowledge();
    void dropClosesKioskConnection();
    void flapDropsRepeatedlyUntilOff_data();
    void flapDropsRepeatedlyUntilOff();
    void peerModeAnswersNewConnections_data();
    void peerModeAnswersNewConnections();
    void listenOffRefusesConnections();
    void controlRejectsMalformedCommands_data();
    void controlRejectsMalformedCommands();
    void generateIsDeterministic();
    void httpsInterfaceNeedsClientCertificateAndFollowsControl();

private:
    std::unique_ptr<kiosk::test::SimProcess> startWithFixture(const QStringList& extra = {});
    QTemporaryDir m_dir;
    QString m_fixturePath;
};

void TestOrbidSim::initTestCase() {
    QVERIFY2(QFile::exists(simulatorPath()), qPrintable(simulatorPath()));
    m_fixturePath = m_dir.filePath(QStringLiteral("fixture.json"));
    QFile fixture(m_fixturePath);
    QVERIFY(fixture.open(QIODevice::WriteOnly));
    fixture.write(kFixtureCatalogue);
}

std::unique_ptr<kiosk::test::SimProcess> TestOrbidSim::startWithFixture(const QStringList& extra) {
    return std::make_unique<kiosk::test::SimProcess>(
        QStringList{"--catalogue", m_fixturePath, "--action-duration-ms", "300"} + extra);
}

void TestOrbidSim::connectSendsDemoStateAndSecurity() {
    const QString certificatePath = m_dir.filePath(QStringLiteral("client.crt"));
    const QString keyPath = m_dir.filePath(QStringLiteral("client.key"));
    const QByteArray certificate = "-----BEGIN CERTIFICATE-----\nMIIBsim\n-----END CERTIFICATE-----\n";
    const QByteArray key = "-----BEGIN PRIVATE KEY-----\nTOPSECRETKEYMATERIAL\n-----END PRIVATE KEY-----\n";
    for (const auto& [path, content] : {std::pair{certificatePath, certificate}, std::pair{keyPath, key}}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    kiosk::test::SimProcess sim({"--client-cert", certificatePath, "--client-key", keyPath}); // the demo catalogue
    QVERIFY(sim.started());
    KioskClient kiosk(sim.kioskPort);

    const QJsonObject first = kiosk.next();
    QCOMPARE(first["msgType"].toString(), QStringLiteral("controllerState"));
    const QJsonObject state = first["controllerState"].toObject();
    QCOMPARE(state["connected"], QJsonValue(true));
    QCOMPARE(state["enrolled"], QJsonValue(true));
    QSet<QString> types;
    QSet<int> profileFilesets;
    for (const QJsonValue& value : state["fileset"].toArray()) {
        const QJsonObject fileset = value.toObject();
        QCOMPARE(fileset.size(), 23);
        QCOMPARE(fileset["kioskInfo"].toObject().size(), 12);
        const QString type = fileset["kioskInfo"]["filesetType"].toString();
        types.insert(type);
        if (type == QLatin1String("TypeProfile"))
            profileFilesets.insert(fileset["filesetRevisionId"].toInt());
    }
    QCOMPARE(types, (QSet<QString>{"TypeNormalFileset", "TypeAppStoreMacApp", "TypeAppStoreiOSApp",
                                   "TypeAppStoreBook", "TypeAppStoreUniversalApp", "TypeProfile",
                                   "TypeOSUpdate", "TypeAutopkg"}));
    QSet<int> profileIds;
    for (const QJsonValue& profile : state["profiles"].toArray())
        profileIds.insert(profile["fsId"].toInt());
    QCOMPARE(profileIds, profileFilesets);
    // Icons given as addresses point at the simulator's own web server, not at the placeholder.
    QVERIFY(!QJsonDocument(state).toJson().contains("{{SIM_HTTP}}"));

    const QJsonObject second = kiosk.next();
    QCOMPARE(second["msgType"].toString(), QStringLiteral("security"));
    QCOMPARE(second["security"]["certificate"].toString(), QString::fromUtf8(certificate));
    QCOMPARE(second["security"]["privateKey"].toString(), QString::fromUtf8(key));
    QVERIFY(!sim.output().contains(QStringLiteral("TOPSECRETKEYMATERIAL")));
}

void TestOrbidSim::clientStatusAnswersWithSameRequestId() {
    const auto sim = startWithFixture();
    QVERIFY(sim->started());
    QCOMPARE(sim->command(QStringLiteral("client-status clientName \"Lab Mac 7\"")), QStringLiteral("ok"));
    KioskClient kiosk(sim->kioskPort);
    kiosk.send(QStringLiteral("clientStatusReq"), {{"requestId", 4242}});

    const QJsonObject response = kiosk.nextOfType(QStringLiteral("clientStatusResp"));
    QCOMPARE(response["requestId"].toInt(), 4242);
    const QJsonObject status =
        QJsonDocument::fromJson(response["clientStatusJson"].toString().toUtf8()).object();
    QCOMPARE(status["clientName"].toString(), QStringLiteral("Lab Mac 7"));
    for (const char* key : {"currentStatus", "platform"})
        QVERIFY2(status[key].isString(), key);
    for (const char* key : {"connectedToServer", "updatesFound", "isArchived"})
        QVERIFY2(status[key].isBool(), key);
    for (const char* key : {"modelNumber", "versionNumber"})
        QVERIFY2(status[key].isDouble(), key);
    QVERIFY(sim->output().contains(QStringLiteral("kiosk: clientStatusReq requestId=4242")));
}

void TestOrbidSim::actionPlaysRisingProgressToOutcome_data() {
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("revisionId");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("intermediate");
    QTest::addColumn<QString>("finalStatus");
    QTest::addColumn<QString>("errorMessage");

    QTest::newRow("install") << "installReq" << 501 << QString()
                             << QStringList{"WAITING_FOR_DOWNLOAD", "DOWNLOADING", "INSTALLING"}
                             << "INSTALLED" << QString();
    QTest::newRow("store app install")
        << "installReq" << 503 << QString() << QStringList{"WAITING_FOR_INSTALLATION", "APP_STORE_INSTALLING"}
        << "INSTALLED" << QString();
    QTest::newRow("uninstall") << "uninstallReq" << 502 << QString() << QStringList{"UNINSTALLING"}
                               << "NOT_INSTALLED" << QString();
    QTest::newRow("reinstall") << "reinstallReq" << 502 << QString()
                               << QStringList{"REINSTALL", "WAITING_FOR_DOWNLOAD", "DOWNLOADING",
                                              "INSTALLING"}
                               << "INSTALLED" << QString();
    QTest::newRow("scripted failure")
        << "installReq" << 501 << "outcome 501 INSTALL_FAILED Disk is full"
        << QStringList{"WAITING_FOR_DOWNLOAD", "DOWNLOADING", "INSTALLING"} << "INSTALL_FAILED"
        << "Disk is full";
    QTest::newRow("scripted store error")
        << "installReq" << 503 << "outcome 503 APP_STORE_NOT_ENOUGH_LICENSES"
        << QStringList{"WAITING_FOR_INSTALLATION", "APP_STORE_INSTALLING"} << "APP_STORE_NOT_ENOUGH_LICENSES"
        << QString();
}

void TestOrbidSim::actionPlaysRisingProgressToOutcome() {
    QFETCH(QString, request);
    QFETCH(int, revisionId);
    QFETCH(QString, script);
    QFETCH(QStringList, intermediate);
    QFETCH(QString, finalStatus);
    QFETCH(QString, errorMessage);

    const auto sim = startWithFixture();
    QVERIFY(sim->started());
    if (!script.isEmpty())
        QCOMPARE(sim->command(script), QStringLiteral("ok"));
    KioskClient kiosk(sim->kioskPort);
    const QJsonObject fileset = filesetOf(kiosk.nextOfType(QStringLiteral("controllerState")), revisionId);
    QVERIFY(!fileset.isEmpty());
    kiosk.send(request, {{"filesets", QJsonArray{fileset}}});

    QStringList seen;
    double lastProgress = -1.0;
    QJsonObject reported;
    while (seen.isEmpty() || seen.last() != finalStatus) {
        const QJsonObject state = kiosk.nextOfType(QStringLiteral("controllerState"));
        QVERIFY2(!state.isEmpty(), qPrintable(QStringLiteral("stopped after ") + seen.join(',')));
        reported = filesetOf(state, revisionId);
        const QString status = reported["status"].toString();
        const double progress = reported["progress"].toDouble();
        // Progress rises while the action runs; the outcome carries the fileset's settled progress.
        if (status != finalStatus) {
            QVERIFY2(progress >= lastProgress, qPrintable(seen.join(',')));
            lastProgress = progress;
        }
        seen.append(status);
    }
    QVERIFY2(lastProgress >= 0.5, "progress never advanced");
    seen.removeDuplicates();
    QCOMPARE(seen, intermediate + QStringList{finalStatus});
    QCOMPARE(reported["errorMessage"].toString(), errorMessage);
}

void TestOrbidSim::licenceAssociationInstallsOnSecondRequest() {
    const auto sim = startWithFixture();
    QVERIFY(sim->started());
    QCOMPARE(sim->command(QStringLiteral("outcome 503 APP_STORE_LICENSE_ASSOCIATED")), QStringLiteral("ok"));
    KioskClient kiosk(sim->kioskPort);
    const QJsonObject fileset = filesetOf(kiosk.nextOfType(QStringLiteral("controllerState")), 503);

    const auto finalStatusAfterInstall = [&] {
        kiosk.send(QStringLiteral("installReq"), {{"filesets", QJsonArray{fileset}}});
        for (QJsonObject state = kiosk.nextOfType(QStringLiteral("controllerState")); !state.isEmpty();
             state = kiosk.nextOfType(QStringLiteral("controllerState"))) {
            const QString status = filesetOf(state, 503)["status"].toString();
            if (status == QLatin1String("APP_STORE_LICENSE_ASSOCIATED") ||
                status == QLatin1String("INSTALLED"))
                return status;
        }
        return QString();
    };
    QCOMPARE(finalStatusAfterInstall(), QStringLiteral("APP_STORE_LICENSE_ASSOCIATED"));
    QCOMPARE(finalStatusAfterInstall(), QStringLiteral("INSTALLED"));
}

void TestOrbidSim::deviceSwitchesReachControllerState_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("expected");

    QTest::newRow("lock") << "lock on"
                          << "lockedStatus" << QJsonValue(true);
    QTest::newRow("missing") << "missing on"
                             << "trackingState" << QJsonValue("Missing");
    QTest::newRow("not enrolled") << "enrolled off"
                                  << "enrolled" << QJsonValue(false);
    QTest::newRow("server connection lost") << "connected off"
                                            << "connected" << QJsonValue(false);
}

void TestOrbidSim::deviceSwitchesReachControllerState() {
    QFETCH(QString, command);
    QFETCH(QString, key);
    QFETCH(QJsonValue, expected);

    const auto sim = startWithFixture();
    QVERIFY(sim->started());
    KioskClient kiosk(sim->kioskPort);
    QVERIFY(kiosk.nextOfType(QStringLiteral("controllerState"))[key] != expected);
    QCOMPARE(sim->command(command), QStringLiteral("ok"));
    QCOMPARE(kiosk.nextOfType(QStringLiteral("controllerState"))[key], expected);
    // A kiosk that connects later gets the changed state, not the one encoded at the start.
    KioskClient later(sim->kioskPort);
    QCOMPARE(later.nextOfType(QStringLiteral("controllerState"))[key], expected);
}

void TestOrbidSim::notificationsAddListAndAcknowledge() {
    const auto sim = startWithFixture();
    QVERIFY(sim->started());
    KioskClient kiosk(sim->kioskPort);
    const auto listedIds = [&](int requestId) {
        kiosk.send(QStringLiteral("getUserNotificationsReq"),
                   {{"requestId", requestId}, {"username", "alice"}});
        const QJsonObject response = kiosk.nextOfType(QStringLiteral("getUserNotificationsResp"));
        QList<int> ids;
        if (response["requestId"].toInt() != requestId)
            return QList<int>{-1};
        for (const QJsonValue& notification : response["notifications"].toArray())
            ids.append(notification["messageId"].toInt());
        return ids;
    };
    QCOMPARE(listedIds(1), QList<int>{5});

    QCOMPARE(
        sim->command(QStringLiteral(R"(notify add {"messageId": 9, "title": "Reboot", "body": "Tonight"})")),
        QStringLiteral("ok"));
    QVERIFY(kiosk.next().contains(QStringLiteral("newUserNotifications")));
    QCOMPARE(listedIds(2), (QList<int>{5, 9}));

    kiosk.send(QStringLiteral("ackUserNotificationReq"), {{"username", "alice"}, {"messageId", 5}});
    QCOMPARE(listedIds(3), QList<int>{9});

    QCOMPARE(sim->command(QStringLiteral("notify withdraw 9")), QStringLiteral("ok"));
    QVERIFY(kiosk.next().contains(QStringLiteral("newUserNotifications")));
    QCOMPARE(listedIds(4), QList<int>{});
    QVERIFY(
        sim->output().contains(QStringLiteral("kiosk: ackUserNotificationReq messageId=5 username=alice")));
}

void TestOrbidSim::dropClosesKioskConnection() {
    const auto sim = startWithFixture();
    QVERIFY(sim->started());
    KioskClient kiosk(sim->kioskPort);
    QVERIFY(!kiosk.nextOfType(QStringLiteral("security")).isEmpty());
    QCOMPARE(sim->command(QStringLiteral("drop")), QStringLiteral("ok"));
    QVERIFY(kiosk.waitForDisconnected());

    // The daemon keeps serving: a new connection gets a fresh state.
    KioskClient again(sim->kioskPort);
    QVERIFY(!again.nextOfType(QStringLiteral("controllerState")).isEmpty());
}

void TestOrbidSim::flapDropsRepeatedlyUntilOff_data() {
    QTest::addColumn<QString>("interval");
    QTest::newRow("fixed") << "100";
    QTest::newRow("range") << "100-300";
}

void TestOrbidSim::flapDropsRepeatedlyUntilOff() {
    QFETCH(QString, interval);
    const auto sim = startWithFixture();
    QVERIFY(sim->started());
    QCOMPARE(sim->command(QStringLiteral("flap ") + interval), QStringLiteral("ok"));
    for (int round = 0; round < 2; ++round) {
        KioskClient kiosk(sim->kioskPort);
        QVERIFY(kiosk.waitForDisconnected());
    }
    QCOMPARE(sim->command(QStringLiteral("flap off")), QStringLiteral("ok"));
    KioskClient kiosk(sim->kioskPort);
    QVERIFY(!kiosk.nextOfType(QStringLiteral("security")).isEmpty());
    // Kept as a sleep: a flap that stayed on would drop the client within its longest interval,
    // and the simulator sends nothing that could show it stays off.
    QTest::qWait(400);
    QVERIFY(kiosk.connected());
}

void TestOrbidSim::peerModeAnswersNewConnections_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("closed");
    QTest::newRow("accept and close") << "accept-close" << QByteArray() << true;
    // A negative length; the peer then waits for the kiosk to give up.
    QTest::newRow("bad header") << "bad-header" << QByteArray::fromHex("ffffffff") << false;
}

void TestOrbidSim::peerModeAnswersNewConnections() {
    QFETCH(QString, mode);
    QFETCH(QByteArray, answer);
    QFETCH(bool, closed);
    const auto sim = startWithFixture();
    QVERIFY(sim->started());
    KioskClient before(sim->kioskPort);
    QVERIFY(!before.nextOfType(QStringLiteral("security")).isEmpty());

    QCOMPARE(sim->command(QStringLiteral("peer ") + mode), QStringLiteral("ok"));
    KioskClient hostile(sim->kioskPort);
    if (closed)
        QVERIFY(hostile.waitForDisconnected());
    QCOMPARE(hostile.rawBytes(answer.size()), answer);
    QCOMPARE(hostile.connected(), !closed);
    // Connections made before keep being served.
    QCOMPARE(sim->command(QStringLiteral("state")), QStringLiteral("ok"));
    QVERIFY(!before.nextOfType(QStringLiteral("controllerState")).isEmpty());

    QCOMPARE(sim->command(QStringLiteral("peer normal")), QStringLiteral("ok"));
    KioskClient after(sim->kioskPort);
    QVERIFY(!after.nextOfType(QStringLiteral("controllerState")).isEmpty());
}

void TestOrbidSim::listenOffRefusesConnections() {
    const auto sim = startWithFixture();
    QVERIFY(sim->started());
    QCOMPARE(sim->command(QStringLiteral("listen off")), QStringLiteral("ok"));
    QVERIFY(!KioskClient(sim->kioskPort).connected());
    QCOMPARE(sim->command(QStringLiteral("listen on")), QStringLiteral("ok"));
    KioskClient kiosk(sim->kioskPort);
    QVERIFY(!kiosk.nextOfType(QStringLiteral("controllerState")).isEmpty());
}

void TestOrbidSim::controlRejectsMalformedCommands_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("unknown command") << "explode";
    QTest::newRow("switch without on/off") << "lock maybe";
    QTest::newRow("unknown fileset") << "outcome 999 INSTALLED";
    QTest::newRow("unknown status") << "status 501 HALF_INSTALLED";
    QTest::newRow("notification not JSON") << "notify add {title";
    QTest::newRow("unknown notification") << "notify expire 77";
    QTest::newRow("client status value not JSON") << "client-status clientName bare words";
    QTest::newRow("flap interval not a number") << "flap soon";
    QTest::newRow("flap range reversed") << "flap 500-100";
    QTest::newRow("unknown peer mode") << "peer rude";
}

void TestOrbidSim::controlRejectsMalformedCommands() {
    QFETCH(QString, command);
    const auto sim = startWithFixture();
    QVERIFY(sim->started());
    QVERIFY(sim->command(command).startsWith(QStringLiteral("error: ")));
    QCOMPARE(sim->command(QStringLiteral("state")), QStringLiteral("ok")); // still serving
}

void TestOrbidSim::generateIsDeterministic() {
    const auto generate = [](const QStringList& arguments) {
        QProcess process;
        process.start(simulatorPath(), arguments);
        process.waitForFinished(60000);
        return process.exitCode() == 0 ? process.readAllStandardOutput() : QByteArray();
    };
    const QByteArray first = generate({"--generate", "40"});
    QVERIFY(!first.isEmpty());
    QCOMPARE(generate({"--generate", "40"}), first);

    const QJsonObject state = QJsonDocument::fromJson(first).object()["controllerState"].toObject();
    QCOMPARE(state["fileset"].toArray().size(), 40);
    QVERIFY(
        state["fileset"][0]["kioskInfo"]["iconData"].toString().startsWith(QStringLiteral("iVBORw0KGgo")));

    const QJsonObject withoutIcons = QJsonDocument::fromJson(generate({"--generate", "40", "--no-icons"}))
                                         .object()["controllerState"]
                                         .toObject();
    for (const QJsonValue& fileset : withoutIcons["fileset"].toArray())
        QVERIFY(fileset["kioskInfo"]["iconData"].isNull());
}

// The management server's interface as the kiosk reaches it: port from the controller state, client
// certificate from the test CA, answers scripted with "web".
void TestOrbidSim::httpsInterfaceNeedsClientCertificateAndFollowsControl() {
    const QString certificates = qEnvironmentVariable("KIOSK_SOURCE_DIR") + QStringLiteral("/build-certs/");
    if (!QFile::exists(certificates + QStringLiteral("client.key")))
        QCOMPARE(QProcess::execute(qEnvironmentVariable("KIOSK_SOURCE_DIR") +
                                   QStringLiteral("/scripts/make-test-certs")),
                 0);
    const auto sim = startWithFixture({"--server-cert", certificates + "server.pem", "--server-key",
                                       certificates + "server.key", "--client-ca", certificates + "ca.pem"});
    QVERIFY(sim->started());
    QVERIFY(sim->httpsPort != 0);
    KioskClient kiosk(sim->kioskPort);
    QCOMPARE(kiosk.nextOfType(QStringLiteral("controllerState"))["inventorySettings"]
                 .toObject()["serverSslPort"]
                 .toInt(),
             int(sim->httpsPort));

    QSslConfiguration anonymous = QSslConfiguration::defaultConfiguration();
    anonymous.setCaCertificates(QSslCertificate::fromPath(certificates + QStringLiteral("ca.pem")));
    QSslConfiguration device = anonymous;
    device.setLocalCertificate(
        QSslCertificate::fromPath(certificates + QStringLiteral("client.pem")).value(0));
    QFile keyFile(certificates + QStringLiteral("client.key"));
    QVERIFY(keyFile.open(QIODevice::ReadOnly));
    device.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
    const auto get = [&](const QString& path, const QSslConfiguration& configuration) {
        QNetworkAccessManager manager; // one per request: no pooled connection carries over
        QNetworkRequest request(QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(sim->httpsPort).arg(path)));
        request.setSslConfiguration(configuration);
        std::unique_ptr<QNetworkReply> reply(manager.get(request));
        if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 10000))
            return std::pair{-1, QByteArray()};
        return std::pair{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                         reply->readAll()};
    };

    QCOMPARE(get(QStringLiteral("/api/organization_info"), anonymous).first, 0); // refused in the handshake
    QCOMPARE(get(QStringLiteral("/api/organization_info"), device).first, 200);
    QCOMPARE(get(QStringLiteral("/kiosk/v2/desktop/TEST-DEVICE/information"), device).first, 200);
    QCOMPARE(get(QStringLiteral("/kiosk/v2/desktop/OTHER-DEVICE/information"), device).first, 404);

    QCOMPARE(sim->command(QStringLiteral("web users-to-invite locked")), QStringLiteral("ok"));
    QCOMPARE(get(QStringLiteral("/kiosk/v2/desktop/TEST-DEVICE/users-to-invite"), device).first, 423);
    QCOMPARE(sim->command(QStringLiteral("web * error Maintenance")), QStringLiteral("ok"));
    QCOMPARE(get(QStringLiteral("/api/organization_info"), device),
             (std::pair{500, QByteArray(R"({"detail":"Maintenance"})")}));
    QVERIFY(sim->command(QStringLiteral("web nowhere ok")).startsWith(QStringLiteral("error: ")));
    QVERIFY(sim->command(QStringLiteral("web * slow soon")).startsWith(QStringLiteral("error: ")));
}

QTEST_GUILESS_MAIN(TestOrbidSim)
#include "tst_orbid_sim.moc"
