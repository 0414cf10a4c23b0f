#include "api/desktop/ip_address_finder.h"
#include "models/utils/json_record_reader.h"
#include "api/desktop/orbid_server_api.h"
#include "api/handle_request_error.h"
#include "common/log_capture.h"
#include "common/connected_session.h"
#include "common/test_support.h"
#include "management_server.h"
#include "models/information_screen_model.h"
#include "models/organization_information_model.h"
#include "models/vpp_invites_model.h"
#include "providers/vpp_invites.h"
#include "services/app_configuration/mock_app_configuration_service.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace kiosk;

namespace {

// The default of both the fixture's server and stateFor, so that the device the client asks for is
// the one the server knows. Expected paths in the tests spell the same id out.
const QString deviceId = QStringLiteral("VB-TEST-1");

// The outcome of an operation started in the background, for tests that act while it runs.
template <typename T> struct Pending {
    // Filled by runInto: once done is true, exactly one of value and error is set. Before that
    // both are empty, so an empty failure type means success only after done.
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;

    // The failure's type name and detail; empty type when it did not fail.
    QString failureType() const {
        // An exception_ptr can be examined only by rethrowing it. A failure that is no
        // KioskException comes back with a prefix, so comparing it with an expected type name
        // fails and the message shows what was really thrown.
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const KioskException& failure) {
            return failure.typeName();
        } catch (const std::exception& failure) {
            return QStringLiteral("foreign exception: ") + QString::fromUtf8(failure.what());
        } catch (...) {
            return QStringLiteral("unknown exception");
        }
        return {};
    }
    // nullopt has three causes: no failure, a failure that is no ServerApiException, or such a
    // failure without a detail. A test that needs to tell them apart checks failureType as well.
    std::optional<QString> failureDetail() const {
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const ServerApiException& failure) {
            return failure.detail();
        } catch (...) {
        }
        return std::nullopt;
    }
};

// Both parameters are taken by value because a coroutine keeps its parameters in its own frame:
// the task and the outcome stay alive across suspensions even when the caller has dropped its
// pointer. A reference could dangle after the first co_await.
template <typename T> QCoro::Task<> runInto(QCoro::Task<T> task, std::shared_ptr<Pending<T>> pending) {
    try {
        pending->value.emplace(co_await std::move(task));
    } catch (...) {
        // Catching everything keeps the exception out of the returned task, which start discards
        // and nobody awaits.
        pending->error = std::current_exception();
    }
    // Set last, after either branch, so that whoever sees done can read the complete outcome.
    pending->done = true;
}

// A QCoro task starts running at once, so an operation that fails before its first suspension is
// already done when this returns. Otherwise it goes on as the event loop turns, and the caller has
// to keep events being processed.
template <typename T> std::shared_ptr<Pending<T>> start(QCoro::Task<T> task) {
    auto pending = std::make_shared<Pending<T>>();
    runInto(std::move(task), pending); // runs on by itself; the outcome lands in pending
    return pending;
}

// How an operation failed, for QVERIFY2.
template <typename T> QByteArray failureOf(const std::shared_ptr<Pending<T>>& pending) {
    return pending->failureType().toUtf8();
}

// Processes events while it waits, so that sockets and timers can make progress. After 20 seconds
// it ends the whole process instead of failing one test, which is why callers read the outcome
// without checking done.
template <typename T> std::shared_ptr<Pending<T>> finish(QCoro::Task<T> task) {
    auto pending = start(std::move(task));
    if (!QTest::qWaitFor([&] { return pending->done; }, 20000))
        qFatal("operation did not finish");
    return pending;
}

// KIOSK_TEST_CERTS wins when it is set and not empty. Otherwise the directory is build-certs below
// KIOSK_SOURCE_DIR, which is also where initTestCase has the certificates made.
QString certificatesDirectory() {
    const QString configured = qEnvironmentVariable("KIOSK_TEST_CERTS");
    return configured.isEmpty() ? qEnvironmentVariable("KIOSK_SOURCE_DIR") + QStringLiteral("/build-certs")
                                : configured;
}

// A file that cannot be opened ends the process, so callers need no error path. An empty file is
// not noticed here and gives an empty array.
QByteArray readCertificateFile(const QString& name) {
    QFile file(certificatesDirectory() + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    return file.readAll();
}

// The fields are filled in the order certificate, private key. For example, identity("client-ec")
// reads client-ec.pem and client-ec.key.
Security identity(const QString& name) {
    return {QString::fromUtf8(readCertificateFile(name + QStringLiteral(".pem"))),
            QString::fromUtf8(readCertificateFile(name + QStringLiteral(".key")))};
}

// subjectInfo returns a list, which is empty for a null certificate. value(0) then gives an empty
// string where an index would be out of range, so a request without a client certificate is
// recorded with an empty name.
QString commonName(const QSslCertificate& certificate) {
    return certificate.subjectInfo(QSslCertificate::CommonName).value(0);
}

// The blanks around the organisation name are deliberate: the tests expect it trimmed. The keys
// here differ from the names that setMode takes: "usersToInvite" here is "users-to-invite" there,
// and "organizationInfo" is "organization_info".
QJsonObject managementContent() {
    return QJsonObject{
        {"information", QJsonObject{{"organization_name", "  Velbrook Logistics GmbH "},
                                    {"organization_short_name", "Velbrook"},
                                    {"organization_phone", "+49 40 555 0170"},
                                    {"last_verified", "2024-05-13T09:41:27Z"}}},
        {"organizationInfo", QJsonObject{{"OrganizationLostModeMessage", "Please return this Mac."},
                                         {"OrganizationPhone", "+49 40 555 0170"}}},
        {"usersToInvite",
         QJsonObject{{"welcome_name", "Alex"},
                     {"users", QJsonArray{QJsonObject{{"organization_name", "Design"},
                                                      {"invite_url", "https://vpp.example/design"},
                                                      {"status", "Registered"}}}}}},
    };
}

// Without a port the whole inventorySettings stays unset, not just its port. A test that needs
// settings without a port has to add the empty settings itself, as missingServerBase does.
ControllerState stateFor(std::optional<qint64> port, std::optional<QString> device = deviceId) {
    ControllerState state;
    if (port) {
        state.inventorySettings.emplace();
        state.inventorySettings->serverSslPort = port;
    }
    state.deviceId = std::move(device);
    return state;
}

// The returned object points into the parser's memory, so the parser has to outlive it and must
// not parse again while it is in use. Text that is not a JSON object raises simdjson's own error,
// which the tests' JsonDecodeException handlers do not catch.
simdjson::dom::object parseObject(simdjson::dom::parser& parser, const QByteArray& json) {
    return parser.parse(json.constData(), size_t(json.size())).get_object().value();
}

// The session with a management server: the configuration names 127.0.0.1, the server's
// certificate carries that address.
struct WebFixture {
    // Members are initialised in the order of their declaration: link has to exist before the api
    // reference binds to a member of it. The server gets its device id through a callback that
    // holds its own copy.
    explicit WebFixture(QJsonObject content = managementContent(), QString device = deviceId)
        : link(std::make_unique<test::ConnectedSession>(configuration())),
          server(std::move(content), [device] { return device; }) {
        // qFatal and not QVERIFY: a failed QVERIFY merely returns from the function it stands in,
        // and the test would carry on with a half-built fixture.
        if (!link->connected())
            qFatal("the session did not reach the stand-in daemon");
        const QString directory = certificatesDirectory() + QLatin1Char('/');
        QString error;
        // Port 0 lets the system pick a free one, so runs do not collide. Read the actual number
        // from server.port(), as url and sendReachableState do.
        if (!server.listen(0, {directory + "server.pem", directory + "server.key", directory + "ca.pem"},
                           &error))
            qFatal("%s", qPrintable(error));
        // The handler keeps a pointer to this fixture, so the fixture must stay where it was built
        // and cannot be moved.
        QObject::connect(&server, &orbidsim::ManagementServer::requestReceived,
                         [this](const QString& path, const QSslCertificate& certificate) {
                             requests.append({path, commonName(certificate)});
                         });
    }

    // Static because the constructor calls it while link is being initialised, before the other
    // members exist. Everything but the server address keeps its default.
    static OrbidAppConfiguration configuration() {
        OrbidAppConfiguration configuration = OrbidAppConfiguration::defaultConfiguration();
        configuration.server = QStringLiteral("127.0.0.1");
        return configuration;
    }
    void sendState(const ControllerState& state) {
        if (!link->deliver(state))
            qFatal("the session did not take the state");
    }
    // Uses the default device id. A fixture built with another device has to send stateFor(port,
    // device) itself, or the client asks for a device that its server does not know.
    void sendReachableState() { sendState(stateFor(server.port())); }
    void sendSecurity(const Security& security) {
        if (!link->deliver(security))
            qFatal("the session did not take the client identity");
    }
    // The path is inserted last, so percent signs in it are not taken for placeholders.
    QString url(const QString& path) const {
        return QStringLiteral("https://127.0.0.1:%1%2").arg(server.port()).arg(path);
    }

    std::unique_ptr<test::ConnectedSession> link;
    // A reference to the session's own pointer, not a second owner: resetting it destroys the
    // session's API object while link and server live on. It has to be declared after link.
    std::unique_ptr<OrbidServerApi>& api = link->api;
    orbidsim::ManagementServer server;
    // In order of arrival, with an entry for each followed redirect too.
    QList<std::pair<QString, QString>> requests; // path, client certificate's common name
};

enum class Operation { generalInformation, vppInvites, organizationInformation };

// Runs one operation to its end and reports only how it ended.
std::shared_ptr<Pending<bool>> finishOperation(OrbidServerApi& api, Operation operation,
                                               std::shared_ptr<CancelToken> token = {}) {
    // Gives the three result types one common outcome type, while a failure passes through the
    // co_await unchanged. The lambda must stay without captures: the coroutine may outlive the
    // lambda object, and captures would die with it. The task is a by-value parameter and so lives
    // in the coroutine's frame.
    const auto succeeded = [](auto task) -> QCoro::Task<bool> {
        co_await std::move(task);
        co_return true;
    };
    switch (operation) {
    case Operation::generalInformation:
        return finish(succeeded(api.getGeneralInformation(token)));
    case Operation::vppInvites:
        return finish(succeeded(api.getVppInvites(token)));
    case Operation::organizationInformation:
        break;
    }
    // Reached for organizationInformation, whose operation takes no cancel token, so the token
    // argument has no effect here.
    return finish(succeeded(api.getOrganizationInformation()));
}

} // namespace

// The macro specialises a template of the global namespace, so these lines have to stand outside
// any other namespace. The types serve as columns in the data tables below.
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<Security>)
Q_DECLARE_METATYPE(OrganizationInformationModel)

class TestWebRequests : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void operationsRequestTheirPathsWithTheClientCertificate();
    void serverFailuresBecomeServerApiExceptions_data();
    void serverFailuresBecomeServerApiExceptions();
    void errorBodyDetail_data();
    void errorBodyDetail();
    void lockedFlagIsSetBy423AndClearedBySuccess();
    void requestOutlivingItsSessionSetsTheSharedLockedFlag();
    void requestWithoutClientIdentityIsRefused_data();
    void requestWithoutClientIdentityIsRefused();
    void nextSecurityMessageBringsANewIdentity();
    void cancellingAbortsARunningRequest();
    void requestsWaitForTheSecurityMessage();
    void missingServerBase_data();
    void missingServerBase();
    void lockedOrMissingDeviceFailsWithoutContactingTheServer_data();
    void lockedOrMissingDeviceFailsWithoutContactingTheServer();
    void unreadableSuccessBodyIsBadFormat();
    void redirectsAreFollowedUpToFive_data();
    void redirectsAreFollowedUpToFive();
    void deviceIdStaysOnePathSegment_data();
    void deviceIdStaysOnePathSegment();
    void serverWithoutSecureRenegotiationIsReached();

    void informationScreenModelFromJson_data();
    void informationScreenModelFromJson();
    void organizationInformationModelFromJson_data();
    void organizationInformationModelFromJson();
    void vppInvitesModelFromJson_data();
    void vppInvitesModelFromJson();
    void vppInvitesHolderSortsAndTellsOnlyChanges();

    void firstUsableIpv4_data();
    void firstUsableIpv4();

private:
    // Created in initTestCase and held until the test object goes, so one scratch home serves all
    // the test functions.
    std::unique_ptr<test::ScratchHome> m_home;
};

void TestWebRequests::initTestCase() {
    m_home = std::make_unique<test::ScratchHome>();
    // The EC key stands for the whole set: while it exists nothing is generated, even if another
    // file is missing, and readCertificateFile then ends the run. To get a fresh set, remove this
    // key too.
    if (!QFile::exists(certificatesDirectory() + QStringLiteral("/client-ec.key"))) {
        const int exitCode = QProcess::execute(qEnvironmentVariable("KIOSK_SOURCE_DIR") +
                                                   QStringLiteral("/scripts/make-test-certs"),
                                               {certificatesDirectory()});
        // A failure in initTestCase makes Qt Test skip the test functions, so none runs without
        // certificates.
        QCOMPARE(exitCode, 0);
    }
    // The product trusts what the default configuration trusts; the test CA joins the system's roots.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // setCaCertificates replaces the list, so the system's roots have to be put back in along with
    // the test CA. New TLS configurations start as copies of the default, hence this has to happen
    // before the first fixture connects.
    configuration.setCaCertificates(QSslConfiguration::systemCaCertificates() +
                                    QSslCertificate::fromData(readCertificateFile(QStringLiteral("ca.pem"))));
    QSslConfiguration::setDefaultConfiguration(configuration);
}

void TestWebRequests::operationsRequestTheirPathsWithTheClientCertificate() {
    WebFixture fixture;
    fixture.sendReachableState();
    fixture.sendSecurity(identity(QStringLiteral("client")));

    const auto information = finish(fixture.api->getGeneralInformation());
    QVERIFY2(information->value, qPrintable(information->failureType()));
    QCOMPARE(information->value->organizationName, QStringLiteral("Velbrook Logistics GmbH"));
    // QDateTime compares points in time, so a UTC value matches even though the model holds local
    // time. informationScreenModelFromJson checks the time specification separately.
    QCOMPARE(information->value->lastVerified, QDateTime(QDate(2024, 5, 13), QTime(9, 41, 27), Qt::UTC));

    const auto invites = finish(fixture.api->getVppInvites());
    QVERIFY2(invites->value, qPrintable(invites->failureType()));
    QCOMPARE(
        invites->value->invitations,
        (QList<VppOrganization>{{QStringLiteral("Design"), QStringLiteral("https://vpp.example/design")}}));

    const auto organization = finish(fixture.api->getOrganizationInformation());
    QVERIFY2(organization->value, qPrintable(organization->failureType()));
    QCOMPARE(organization->value->lostModeMessage, QStringLiteral("Please return this Mac."));

    const QString device = QStringLiteral("velbrook-test-device");
    // The operations ran one after the other, so the order is fixed. Only the first two paths
    // carry the device id; the organisation's path does not, which missingServerBase relies on.
    QCOMPARE(fixture.requests, (QList<std::pair<QString, QString>>{
                                   {QStringLiteral("/kiosk/v2/desktop/VB-TEST-1/information"), device},
                                   {QStringLiteral("/kiosk/v2/desktop/VB-TEST-1/users-to-invite"), device},
                                   {QStringLiteral("/api/organization_info"), device},
                               }));
}

void TestWebRequests::serverFailuresBecomeServerApiExceptions_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("failureType");
    QTest::addColumn<std::optional<QString>>("detail");
    QTest::addColumn<QString>("logLine"); // after the URL; empty: nothing logged

    QTest::newRow("423") << "locked"
                         << "ServerApiDeviceLockedException" << std::optional<QString>() << QString();
    // The server mode is a word followed by the text to report: "error X" leads to the body
    // {"detail":"X"} with status 500. The %1 stays in the expected line until the test fills in
    // the URL, as the port is known only at run time.
    QTest::newRow("500 with detail") << "error Licence database offline"
                                     << "ServerApiException"
                                     << std::optional<QString>(QStringLiteral("Licence database offline"))
                                     << "Failed to contact URL: %1. Status code: 500. Response body: "
                                        "{\"detail\":\"Licence database offline\"}";
    QTest::newRow("malformed JSON") << "malformed"
                                    << "ServerApiBadFormatException" << std::optional<QString>()
                                    << "Failed to parse response of URL: %1";
    QTest::newRow("JSON list") << "not-object"
                               << "ServerApiBadFormatException" << std::optional<QString>()
                               << "Failed to parse response of URL: %1";
}

void TestWebRequests::serverFailuresBecomeServerApiExceptions() {
    QFETCH(QString, mode);
    QFETCH(QString, failureType);
    QFETCH(std::optional<QString>, detail);
    QFETCH(QString, logLine);
    WebFixture fixture;
    fixture.sendReachableState();
    fixture.sendSecurity(identity(QStringLiteral("client")));
    // setMode answers with an empty text when it accepts the mode. Checking this keeps a mistyped
    // mode from being tested as an ordinary answer.
    QCOMPARE(fixture.server.setMode(QStringLiteral("information"), mode), QString());
    // Starts after the setup, so that messages from connecting do not count: the checks below
    // expect either no record at all or exactly one.
    test::LogCapture log;

    const auto outcome = finish(fixture.api->getGeneralInformation());

    QCOMPARE(outcome->failureType(), failureType);
    QCOMPARE(outcome->failureDetail(), detail);
    const QString url = fixture.url(QStringLiteral("/kiosk/v2/desktop/VB-TEST-1/information"));
    if (logLine.isEmpty()) {
        QCOMPARE(log.records().size(), size_t(0));
    } else {
        QCOMPARE(log.messages(), QStringList{logLine.arg(url)});
        QVERIFY(log.records().front().error); // the client's failure is attached
    }
}

void TestWebRequests::errorBodyDetail_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<std::optional<QString>>("detail");

    // Has to equal the text given to the HttpRequestException in errorBodyDetail. The rule the
    // rows show: a body that is a JSON object decides alone, so {"detail": {"code": 7}} gives no
    // detail, while a body that is no object, such as an HTML page or a list, falls back to this
    // text.
    const QString failureText = QStringLiteral("server replied: Internal Server Error");
    QTest::newRow("JSON object with detail") << QByteArray(R"({"detail": "Quota exceeded"})")
                                             << std::optional<QString>(QStringLiteral("Quota exceeded"));
    QTest::newRow("JSON object without detail")
        << QByteArray(R"({"message": "Quota exceeded"})") << std::optional<QString>();
    QTest::newRow("detail null") << QByteArray(R"({"detail": null})") << std::optional<QString>();
    QTest::newRow("detail not text") << QByteArray(R"({"detail": {"code": 7}})") << std::optional<QString>();
    QTest::newRow("HTML page") << QByteArray("<h1>Server Error</h1>") << std::optional<QString>(failureText);
    QTest::newRow("JSON list") << QByteArray(R"(["Quota exceeded"])") << std::optional<QString>(failureText);
}

void TestWebRequests::errorBodyDetail() {
    QFETCH(QByteArray, body);
    QFETCH(std::optional<QString>, detail);
    // Starts out unlocked, and a status of 500 has to leave it so. The mapping is called directly
    // here, without a session or server.
    DeviceLockedState lockedState;
    const HttpRequestException failure(HttpRequestException::Kind::errorStatus,
                                       QUrl(QStringLiteral("https://mdm.example/x")),
                                       QStringLiteral("server replied: Internal Server Error"), 500, body);
    try {
        throwForRequestFailure(failure, lockedState);
    } catch (const ServerApiException& error) {
        QCOMPARE(error.typeName(), QStringLiteral("ServerApiException"));
        QCOMPARE(error.detail(), detail);
        QVERIFY(!lockedState.locked);
        // Leaves before the QFAIL, which is reached only when nothing was thrown.
        return;
    }
    QFAIL("no ServerApiException");
}

// Takes one session through three answers: 423 raises the flag, an error leaves it raised, a
// success clears it. The order matters, since the error step proves something only while the flag
// is up. A raised flag does not hold back the organisation's request: the next call still gets the
// server's own answer.
void TestWebRequests::lockedFlagIsSetBy423AndClearedBySuccess() {
    WebFixture fixture;
    fixture.sendReachableState();
    fixture.sendSecurity(identity(QStringLiteral("client")));

    fixture.server.setMode(QStringLiteral("organization_info"), QStringLiteral("locked"));
    QCOMPARE(finish(fixture.api->getOrganizationInformation())->failureType(),
             QStringLiteral("ServerApiDeviceLockedException"));
    QVERIFY(fixture.api->deviceLockedState()->locked);

    fixture.server.setMode(QStringLiteral("organization_info"), QStringLiteral("error"));
    QCOMPARE(finish(fixture.api->getOrganizationInformation())->failureType(),
             QStringLiteral("ServerApiException"));
    QVERIFY(fixture.api->deviceLockedState()->locked); // only a success clears it

    fixture.server.setMode(QStringLiteral("organization_info"), QStringLiteral("ok"));
    const auto cleared = finish(fixture.api->getOrganizationInformation());
    QVERIFY2(cleared->value, failureOf(cleared));
    QVERIFY(!fixture.api->deviceLockedState()->locked);
}

void TestWebRequests::requestOutlivingItsSessionSetsTheSharedLockedFlag() {
    WebFixture fixture;
    fixture.sendReachableState();
    fixture.sendSecurity(identity(QStringLiteral("client")));
    fixture.server.setMode(QStringLiteral("organization_info"), QStringLiteral("slow 300"));
    // start and not finish, because the test has to act while the request is running.
    const auto outcome = start(fixture.api->getOrganizationInformation());
    // Waits until the server has the request. Resetting the API earlier could end the operation
    // before anything was sent.
    QTRY_COMPARE(fixture.requests.size(), 1);
    // The delayed answer takes the mode in force when it is sent.
    fixture.server.setMode(QStringLiteral("organization_info"), QStringLiteral("locked"));
    // Has to be fetched before the reset, after which fixture.api is null. The shared pointer
    // keeps the flag readable, and the final check shows that the orphaned request writes to this
    // same object.
    const std::shared_ptr<DeviceLockedState> lockedState = fixture.api->deviceLockedState();

    fixture.api.reset();

    QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 5000);
    QCOMPARE(outcome->failureType(), QStringLiteral("ServerApiDeviceLockedException"));
    QVERIFY(lockedState->locked);
}

void TestWebRequests::requestWithoutClientIdentityIsRefused_data() {
    QTest::addColumn<std::optional<Security>>("security"); // none: no security message at all

    // The two mixed rows pair one real half with one unreadable half, so each fails for a single
    // reason. "Empty texts" differs from "no identity yet" in that a security message does arrive.
    const Security rsa = identity(QStringLiteral("client"));
    QTest::newRow("no identity yet") << std::optional<Security>();
    QTest::newRow("empty texts") << std::optional<Security>(Security{});
    QTest::newRow("key unreadable") << std::optional<Security>(
        Security{rsa.certificate, QStringLiteral("not a key")});
    QTest::newRow("certificate unreadable")
        << std::optional<Security>(Security{QStringLiteral("not a certificate"), rsa.privateKey});
}

void TestWebRequests::requestWithoutClientIdentityIsRefused() {
    QFETCH(std::optional<Security>, security);
    WebFixture fixture;
    fixture.sendReachableState();
    // Starts before the security message is sent, because the complaint about an unreadable
    // identity is logged when the message is delivered.
    test::LogCapture log;
    if (security) {
        fixture.sendSecurity(*security);
        QVERIFY(log.contains(QStringLiteral("no readable client certificate and private key")));
    }
    QVERIFY(!fixture.api->httpClient().hasIdentity());

    // Goes straight to the HTTP client: the API's operations wait for a security message, so in
    // the row without one they would not finish.
    const auto outcome = finish(handleRequestErrors(
        fixture.api->httpClient().getJsonObject(QUrl(fixture.url(QStringLiteral("/api/organization_info")))),
        fixture.api->deviceLockedState()));

    QCOMPARE(outcome->failureType(), QStringLiteral("ServerApiException"));
    QVERIFY(fixture.requests.isEmpty());
    // Looks for the start of the private key in the log, which must not contain it. The lines are
    // joined so that a key spread over several is found as well. An empty key is left out because
    // every string contains the empty string, and the check would fail.
    if (security && !security->privateKey.isEmpty())
        QVERIFY(!log.lines().join('\n').contains(security->privateKey.left(40)));
}

void TestWebRequests::nextSecurityMessageBringsANewIdentity() {
    WebFixture fixture;
    fixture.sendReachableState();
    fixture.sendSecurity(identity(QStringLiteral("client")));
    const auto withRsa = finish(fixture.api->getOrganizationInformation());
    QVERIFY2(withRsa->value, failureOf(withRsa));

    // An EC key whose certificate comes with its intermediate CA; the old connection is still open.
    fixture.sendSecurity(identity(QStringLiteral("client-ec")));
    // If the client reused the open connection, the server would still see the first certificate,
    // and the second recorded name below would be the RSA one.
    const auto withEc = finish(fixture.api->getOrganizationInformation());
    QVERIFY2(withEc->value, failureOf(withEc));

    QCOMPARE(fixture.requests.size(), 2);
    QCOMPARE(fixture.requests[0].second, QStringLiteral("velbrook-test-device"));
    QCOMPARE(fixture.requests[1].second, QStringLiteral("velbrook-test-device-ec"));
}

void TestWebRequests::cancellingAbortsARunningRequest() {
    WebFixture fixture;
    fixture.sendReachableState();
    fixture.sendSecurity(identity(QStringLiteral("client")));
    // The delay is far longer than the waits below, so the operation can end in time only through
    // the token.
    fixture.server.setMode(QStringLiteral("users-to-invite"), QStringLiteral("slow 60000"));
    const std::shared_ptr<CancelToken> token = fixture.api->newCancelToken();

    const auto outcome = start(fixture.api->getVppInvites(token));
    // Cancelling before the request arrives would test the waiting stage instead, which
    // requestsWaitForTheSecurityMessage covers.
    QTRY_COMPARE(fixture.requests.size(), 1);
    QVERIFY(!outcome->done);
    token->cancel();

    QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 2000);
    QCOMPARE(outcome->failureType(), QStringLiteral("ServerApiCancelledException"));
}

void TestWebRequests::requestsWaitForTheSecurityMessage() {
    WebFixture fixture;
    fixture.sendReachableState();
    const std::shared_ptr<CancelToken> token = fixture.api->newCancelToken();

    const auto information = start(fixture.api->getGeneralInformation(token));
    const auto invites = start(fixture.api->getVppInvites(token));
    const auto organization = start(fixture.api->getOrganizationInformation());
    // Each task has already run up to its first suspension, so this shows that all three are held
    // back and not merely unstarted.
    QVERIFY(!information->done && !invites->done && !organization->done);

    // The two operations that share the token end without any identity or request, so cancelling
    // also works during the wait for the security message.
    token->cancel();
    QTRY_VERIFY(information->done && invites->done);
    QCOMPARE(information->failureType(), QStringLiteral("ServerApiCancelledException"));
    QCOMPARE(invites->failureType(), QStringLiteral("ServerApiCancelledException"));
    QVERIFY(!organization->done); // it has no token: it waits for the message
    QVERIFY(fixture.requests.isEmpty());

    fixture.sendSecurity(identity(QStringLiteral("client")));
    QTRY_VERIFY_WITH_TIMEOUT(organization->done, 10000);
    QVERIFY(organization->value);
    // Only the organisation's request reached the server, with the message's identity: one sent
    // before the message would have arrived before it.
    QCOMPARE(fixture.requests.size(), 1);
    QCOMPARE(fixture.requests.first().second,
             commonName(QSslCertificate(readCertificateFile(QStringLiteral("client.pem")))));
}

void TestWebRequests::missingServerBase_data() {
    QTest::addColumn<bool>("withPort");
    QTest::addColumn<bool>("withInventorySettings");
    QTest::addColumn<bool>("withDeviceId");

    // Each row removes one part of the address: the settings as a whole, the port inside existing
    // settings, or the device id.
    QTest::newRow("no inventorySettings") << false << false << true;
    QTest::newRow("no serverSslPort") << false << true << true;
    QTest::newRow("no deviceId") << true << true << false;
}

void TestWebRequests::missingServerBase() {
    QFETCH(bool, withPort);
    QFETCH(bool, withInventorySettings);
    QFETCH(bool, withDeviceId);
    WebFixture fixture;
    // The identity comes first, so that the operations do not wait for it and the missing address
    // alone decides the outcome.
    fixture.sendSecurity(identity(QStringLiteral("client")));
    // Before any controller state the organisation's address is not known either.
    const auto early = finish(fixture.api->getOrganizationInformation());
    QCOMPARE(early->failureDetail(), std::optional<QString>(QStringLiteral("Server URL not known")));

    ControllerState state = stateFor(withPort ? std::optional<qint64>(fixture.server.port()) : std::nullopt,
                                     withDeviceId ? std::optional<QString>(deviceId) : std::nullopt);
    // stateFor leaves the settings out when there is no port. Adding empty ones here sets the
    // second row apart from the first.
    if (withInventorySettings && !state.inventorySettings)
        state.inventorySettings.emplace();
    fixture.sendState(state);

    const auto information = finish(fixture.api->getGeneralInformation());
    QCOMPARE(information->failureType(), QStringLiteral("ServerApiException"));
    QCOMPARE(information->failureDetail(), std::optional<QString>(QStringLiteral("Server URL not known")));
    const auto invites = finish(fixture.api->getVppInvites());
    // Unlike the general information, the invitations do not fail without an address: they come
    // back as the empty model.
    QVERIFY(invites->value);
    QCOMPARE(*invites->value, emptyVppInvites());
    QVERIFY(fixture.requests.isEmpty());

    // The organisation's path names no device: a port is all it needs.
    const auto organization = finish(fixture.api->getOrganizationInformation());
    // Only the "no deviceId" row has a port, so there the organisation's request succeeds and is
    // the single one recorded. In the other two rows it fails and the count stays 0.
    QCOMPARE(bool(organization->value), withPort);
    QCOMPARE(fixture.requests.size(), withPort ? 1 : 0);
}

void TestWebRequests::lockedOrMissingDeviceFailsWithoutContactingTheServer_data() {
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<bool>("missing");
    QTest::addColumn<QString>("failureType");

    QTest::newRow("information, locked")
        << Operation::generalInformation << false << "ServerApiDeviceLockedException";
    QTest::newRow("VPP, locked") << Operation::vppInvites << false << "ServerApiDeviceLockedException";
    QTest::newRow("VPP, missing") << Operation::vppInvites << true << "ServerApiDeviceMissingException";
}

void TestWebRequests::lockedOrMissingDeviceFailsWithoutContactingTheServer() {
    QFETCH(Operation, operation);
    QFETCH(bool, missing);
    QFETCH(QString, failureType);
    WebFixture fixture;
    ControllerState state = stateFor(fixture.server.port());
    state.enrolled = true;
    state.connected = true;
    // Exactly one of the two conditions holds in each row: locked and tracked, or not locked and
    // missing. The failure can thus come from nothing else, and the valid port and identity rule
    // out the other refusals.
    state.lockedStatus = !missing;
    state.trackingState = missing ? TrackingState::missing : TrackingState::tracked;
    fixture.sendState(state);
    fixture.sendSecurity(identity(QStringLiteral("client")));

    QCOMPARE(finishOperation(*fixture.api, operation)->failureType(), failureType);
    QVERIFY(fixture.requests.isEmpty());
}

void TestWebRequests::unreadableSuccessBodyIsBadFormat() {
    // Valid JSON objects that the records cannot be read from: a VPP answer without "welcome_name".
    WebFixture fixture(QJsonObject{{"usersToInvite", QJsonObject{{"users", QJsonArray{}}}}});
    fixture.sendReachableState();
    fixture.sendSecurity(identity(QStringLiteral("client")));
    test::LogCapture log;

    // The body parses as JSON and fails only when the model is read from it, yet it ends in the
    // same exception type and log line as malformed JSON does.
    QCOMPARE(finish(fixture.api->getVppInvites())->failureType(),
             QStringLiteral("ServerApiBadFormatException"));
    QCOMPARE(log.messages(),
             QStringList{QStringLiteral("Failed to parse response of URL: ") +
                         fixture.url(QStringLiteral("/kiosk/v2/desktop/VB-TEST-1/users-to-invite"))});
}

void TestWebRequests::redirectsAreFollowedUpToFive_data() {
    QTest::addColumn<int>("redirects");
    // The two rows sit on either side of the limit: five redirects are still followed, a sixth is
    // not.
    QTest::newRow("five") << 5;
    QTest::newRow("six") << 6;
}

void TestWebRequests::redirectsAreFollowedUpToFive() {
    QFETCH(int, redirects);
    WebFixture fixture;
    fixture.sendReachableState();
    fixture.sendSecurity(identity(QStringLiteral("client")));
    const QString mode = QStringLiteral("redirect %1").arg(redirects);
    QCOMPARE(fixture.server.setMode(QStringLiteral("information"), mode), QString());

    const auto outcome = finish(fixture.api->getGeneralInformation());

    // The server sees six requests in both rows: min(5, 5) + 1 and min(6, 5) + 1 are both 6. What
    // differs is the sixth answer, which is the content in the first row and one more redirect in
    // the second, where the operation fails.
    if (redirects <= 5) {
        QVERIFY2(outcome->value, failureOf(outcome).constData());
        QCOMPARE(outcome->value->organizationName, QStringLiteral("Velbrook Logistics GmbH"));
    } else {
        QCOMPARE(outcome->failureType(), QStringLiteral("ServerApiException"));
    }
    // The first request and at most five redirects, each with the client certificate.
    QCOMPARE(fixture.requests.size(), std::min(redirects, 5) + 1);
    // The redirects lead back to the same path, and the certificate is checked on every hop, not
    // just on the first request.
    for (const auto& [path, client] : std::as_const(fixture.requests)) {
        QCOMPARE(path, QStringLiteral("/kiosk/v2/desktop/VB-TEST-1/information"));
        QCOMPARE(client, QStringLiteral("velbrook-test-device"));
    }
}

void TestWebRequests::deviceIdStaysOnePathSegment_data() {
    QTest::addColumn<QString>("device");
    QTest::addColumn<bool>("reachable");
    // Unescaped, the slash would split the segment, the question mark would start a query and the
    // hash a fragment. The %41 has to arrive as these three characters and not be decoded to an A.
    QTest::newRow("reserved characters") << QStringLiteral("VB 1/2?x=1&y;z#top%41") << true;
    QTest::newRow("beyond ASCII") << QStringLiteral("Gerät-1") << true;
    // No URL can carry these as a segment: the server is not asked at all.
    QTest::newRow("dot segment") << QStringLiteral("..") << false;
    QTest::newRow("dot") << QStringLiteral(".") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestWebRequests::deviceIdStaysOnePathSegment() {
    QFETCH(QString, device);
    QFETCH(bool, reachable);
    WebFixture fixture(managementContent(), device);
    // The state carries the row's device id, the same one the fixture's server was given.
    // sendReachableState would send the default id instead.
    fixture.sendState(stateFor(fixture.server.port(), device));
    fixture.sendSecurity(identity(QStringLiteral("client")));

    // The server finds the device only when its id arrives whole, as the one segment it names.
    const auto information = finish(fixture.api->getGeneralInformation());
    const auto invites = finish(fixture.api->getVppInvites());
    if (reachable) {
        QVERIFY2(information->value, failureOf(information).constData());
        QVERIFY2(invites->value, failureOf(invites).constData());
        QCOMPARE(fixture.requests.size(), 2);
    } else {
        QCOMPARE(information->failureType(), QStringLiteral("ServerApiException"));
        QVERIFY2(invites->value, failureOf(invites).constData()); // as for a device without an id
        QVERIFY(invites->value->invitations.isEmpty());
        QVERIFY(fixture.requests.isEmpty());
    }
}

void TestWebRequests::serverWithoutSecureRenegotiationIsReached() {
    // Older management servers speak TLS 1.2 without the secure renegotiation extension, which
    // OpenSSL clients refuse unless told otherwise. GnuTLS's test server can play such a server;
    // it answers every request with an HTML page, so a request that got through the handshake ends
    // as an unreadable answer, not as a network failure.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("gnutls-serv"));
    if (program.isEmpty())
        QSKIP("gnutls-serv (package gnutls-bin) is not installed");
    // The program takes its port on the command line, so a free one is found by listening on a
    // port the system picks and closing again before the program starts.
    QTcpServer portFinder;
    QVERIFY(portFinder.listen(QHostAddress::LocalHost));
    const quint16 port = portFinder.serverPort();
    portFinder.close();
    const QString directory = certificatesDirectory() + QLatin1Char('/');
    QProcess server;
    server.setProcessChannelMode(QProcess::MergedChannels);
    // The priority string removes TLS 1.3 and disables safe renegotiation, which leaves the kind
    // of handshake described above. The server certificate comes from the test CA, and a client
    // certificate is demanded.
    server.start(program, {"--http", "--port", QString::number(port), "--x509certfile", directory + "server.pem",
                           "--x509keyfile", directory + "server.key", "--x509cafile", directory + "ca.pem",
                           "--require-client-cert", "--priority", "NORMAL:-VERS-TLS1.3:%DISABLE_SAFE_RENEGOTIATION"});
    QVERIFY(server.waitForStarted());
    // A started process does not yet listen, so the port is probed. The macro evaluates the whole
    // expression again on each try, giving a new socket and up to 200 ms per attempt, for 10
    // seconds in total.
    QTRY_VERIFY_WITH_TIMEOUT([port] {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port);
        return probe.waitForConnected(200);
    }(), 10000);

    WebFixture fixture;
    // Points the client at the external program's port. The fixture's own server is running as
    // well but gets no request in this test.
    fixture.sendState(stateFor(port));
    fixture.sendSecurity(identity(QStringLiteral("client")));
    const auto pending = finish(fixture.api->getVppInvites());
    QCOMPARE(pending->failureType(), QStringLiteral("ServerApiBadFormatException"));
    // Reaps the process before the QProcess object goes. If a check above returns early,
    // QProcess's destructor kills the program.
    server.kill();
    server.waitForFinished();
}

void TestWebRequests::informationScreenModelFromJson_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QDateTime>("lastVerified"); // invalid: none
    QTest::addColumn<bool>("empty");
    QTest::addColumn<bool>("decodable");

    // One point in time for several spellings: 11:41:27+02:00 minus two hours is 09:41:27Z, and a
    // zero fraction changes nothing.
    const QDateTime utcTime(QDate(2024, 5, 13), QTime(9, 41, 27), Qt::UTC);
    QTest::newRow("all absent") << QByteArray("{}") << "" << QDateTime() << true << true;
    QTest::newRow("nulls") << QByteArray(R"({"organization_name": null, "last_verified": null})") << ""
                           << QDateTime() << true << true;
    QTest::newRow("blank texts are empty")
        << QByteArray(R"({"organization_name": "  \n", "mdm_server_host": " "})") << "" << QDateTime() << true
        << true;
    QTest::newRow("trimmed") << QByteArray(R"({"organization_name": "\t Velbrook \n"})") << "Velbrook"
                             << QDateTime() << false << true;
    // The name column stays empty although the model is not: isEmpty looks beyond the organisation
    // name, at the host here and at the verification time in the rows below.
    QTest::newRow("host alone is not empty")
        << QByteArray(R"({"mdm_server_host": "mdm.example"})") << "" << QDateTime() << false << true;
    QTest::newRow("UTC") << QByteArray(R"({"last_verified": "2024-05-13T09:41:27Z"})") << "" << utcTime
                         << false << true;
    QTest::newRow("offset") << QByteArray(R"({"last_verified": "2024-05-13T11:41:27+02:00"})") << ""
                            << utcTime << false << true;
    QTest::newRow("microseconds") << QByteArray(R"({"last_verified": "2024-05-13T09:41:27.000000Z"})") << ""
                                  << utcTime << false << true;
    QTest::newRow("no offset: local time")
        << QByteArray(R"({"last_verified": "2024-05-13T09:41:27"})") << ""
        << QDateTime(QDate(2024, 5, 13), QTime(9, 41, 27), Qt::LocalTime) << false << true;
    // In the rows that cannot be decoded only the last column counts, because fromJson throws
    // before the other values are compared.
    QTest::newRow("date-time not ISO")
        << QByteArray(R"({"last_verified": "13.05.2024"})") << "" << QDateTime() << false << false;
    QTest::newRow("name not text") << QByteArray(R"({"organization_name": 42})") << "" << QDateTime() << false
                                   << false;
}

void TestWebRequests::informationScreenModelFromJson() {
    QFETCH(QByteArray, json);
    QFETCH(QString, name);
    QFETCH(QDateTime, lastVerified);
    QFETCH(bool, empty);
    QFETCH(bool, decodable);
    simdjson::dom::parser parser;
    try {
        const InformationScreenModel model = InformationScreenModel::fromJson(parseObject(parser, json));
        // Fails when a row marked undecodable was read after all. The handler below covers the
        // opposite case, so every row is checked in both directions.
        QVERIFY(decodable);
        QCOMPARE(model.organizationName, name);
        QCOMPARE(model.lastVerified.value_or(QDateTime()), lastVerified);
        // The comparison above looks at the point in time only and would accept a UTC value, so
        // the conversion to local time needs its own check.
        if (model.lastVerified)
            QCOMPARE(model.lastVerified->timeSpec(), Qt::LocalTime);
        QCOMPARE(model.isEmpty(), empty);
    } catch (const JsonDecodeException&) {
        QVERIFY(!decodable);
    }
}

void TestWebRequests::organizationInformationModelFromJson_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<OrganizationInformationModel>("model");

    QTest::newRow("all absent") << QByteArray("{}") << OrganizationInformationModel{};
    // " Return it. " loses its outer blanks, the null footnote becomes an empty string, and the \n
    // after the phone number is a JSON escape for a line break, which is trimmed too.
    QTest::newRow("trimmed, null as absent")
        << QByteArray(R"({"OrganizationLostModeMessage": " Return it. ", "OrganizationLostModeFootnote": null,
                          "OrganizationPhone": "+49 40 1\n"})")
        << OrganizationInformationModel{QStringLiteral("Return it."), QString(), QStringLiteral("+49 40 1")};
}

void TestWebRequests::organizationInformationModelFromJson() {
    QFETCH(QByteArray, json);
    QFETCH(OrganizationInformationModel, model);
    simdjson::dom::parser parser;
    // Both rows are decodable, so there is no handler: an exception here fails the test.
    QCOMPARE(OrganizationInformationModel::fromJson(parseObject(parser, json)), model);
}

void TestWebRequests::vppInvitesModelFromJson_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("invitations"); // names; {"!"}: not decodable
    QTest::addColumn<QStringList>("retired");

    // A marker in place of a name list. It must not be the name of any organisation in the rows,
    // or success and failure could not be told apart.
    const QStringList undecodable{QStringLiteral("!")};
    QTest::newRow("empty") << QByteArray(R"({"welcome_name": "", "users": []})") << QStringList()
                           << QStringList();
    // Of the seven entries, B and A are registered with a link and become invitations, in the
    // server's order: sorting is left to the holder. Registered entries with an empty or null link
    // are dropped, "Old" goes to the retired list, and "Associated" or a null status lands in
    // neither.
    QTest::newRow("statuses sort the entries") << QByteArray(R"({"welcome_name": "Alex", "users": [
               {"organization_name": "B", "invite_url": "https://b", "status": "Registered"},
               {"organization_name": "No link", "invite_url": "", "status": "Registered"},
               {"organization_name": "Null link", "invite_url": null, "status": "Registered"},
               {"organization_name": "Old", "invite_url": "https://old", "status": "Retired"},
               {"organization_name": "Other", "invite_url": "https://o", "status": "Associated"},
               {"organization_name": "No status", "invite_url": "https://n", "status": null},
               {"organization_name": "A", "invite_url": "https://a", "status": "Registered"}]})")
                                               << QStringList{"B", "A"} << QStringList{"Old"};
    QTest::newRow("no welcome_name") << QByteArray(R"({"users": []})") << undecodable << QStringList();
    QTest::newRow("no users") << QByteArray(R"({"welcome_name": "Alex"})") << undecodable << QStringList();
    QTest::newRow("entry without name")
        << QByteArray(
               R"({"welcome_name": "", "users": [{"invite_url": "https://x", "status": "Registered"}]})")
        << undecodable << QStringList();
    QTest::newRow("entry not an object")
        << QByteArray(R"({"welcome_name": "", "users": ["x"]})") << undecodable << QStringList();
}

void TestWebRequests::vppInvitesModelFromJson() {
    QFETCH(QByteArray, json);
    QFETCH(QStringList, invitations);
    QFETCH(QStringList, retired);
    simdjson::dom::parser parser;
    const auto names = [](const QList<VppOrganization>& organizations) {
        QStringList result;
        for (const VppOrganization& organization : organizations)
            result.append(organization.organizationName);
        return result;
    };
    try {
        const VppInvitesModel model = VppInvitesModel::fromJson(parseObject(parser, json));
        // For an undecodable row that was read after all, this compares real names with the "!"
        // marker and fails. The handler fails in turn when a decodable row throws.
        QCOMPARE(names(model.invitations), invitations);
        QCOMPARE(names(model.retired), retired);
    } catch (const JsonDecodeException&) {
        QCOMPARE(invitations, QStringList{QStringLiteral("!")});
    }
}

void TestWebRequests::vppInvitesHolderSortsAndTellsOnlyChanges() {
    VppInvites holder;
    QSignalSpy changed(&holder, &VppInvites::changed);
    QCOMPARE(holder.current(), emptyVppInvites());
    // The holder starts with the empty invitations, so setting an equal value must not emit the
    // signal. The spy is attached before this first update, so an emission would be counted.
    holder.update(emptyVppInvites());
    QCOMPARE(changed.count(), 0);

    const VppOrganization alpha{QStringLiteral("Alpha Org"), QStringLiteral("https://a")};
    // Lower case on purpose: ordering by character code would give Alpha, Gamma, beta, whereas the
    // expected order is Alpha, beta, Gamma. The sort therefore has to ignore case.
    const VppOrganization beta{QStringLiteral("beta Org"), QStringLiteral("https://b")};
    const VppOrganization gamma{QStringLiteral("Gamma"), QStringLiteral("https://g")};
    holder.update({QStringLiteral("Alex"), {gamma, beta, alpha}, {beta, alpha}});
    QCOMPARE(changed.count(), 1);
    // Both lists are sorted on the way in. The next update relies on this: the same unsorted input
    // counts as unchanged only if it is compared after sorting.
    QCOMPARE(holder.current().invitations, (QList<VppOrganization>{alpha, beta, gamma}));
    QCOMPARE(holder.current().retired, (QList<VppOrganization>{alpha, beta}));

    // The same organisations in the server's order again: nothing changed.
    holder.update({QStringLiteral("Alex"), {gamma, beta, alpha}, {beta, alpha}});
    QCOMPARE(changed.count(), 1);

    holder.update({QStringLiteral("Alex"), {alpha}, {}});
    QCOMPARE(changed.count(), 2);
    QCOMPARE(holder.current().invitations, (QList<VppOrganization>{alpha}));
}

void TestWebRequests::firstUsableIpv4_data() {
    // The outer list has one entry per network interface, the inner list that interface's
    // addresses, and the order of both matters.
    QTest::addColumn<QList<QList<QHostAddress>>>("interfaces");
    QTest::addColumn<QString>("address");

    const QHostAddress loopback(QStringLiteral("127.0.0.1"));
    const QHostAddress linkLocal(QStringLiteral("169.254.10.20"));
    const QHostAddress ipv6(QStringLiteral("fe80::1"));
    const QHostAddress first(QStringLiteral("192.168.1.20"));
    const QHostAddress second(QStringLiteral("10.0.0.5"));
    QTest::newRow("none") << QList<QList<QHostAddress>>{} << "";
    QTest::newRow("only loopback, link-local and IPv6")
        << QList<QList<QHostAddress>>{{loopback}, {linkLocal, ipv6}} << "";
    QTest::newRow("first usable interface wins")
        << QList<QList<QHostAddress>>{{loopback}, {ipv6, first}, {second}} << "192.168.1.20";
    QTest::newRow("first address of the interface")
        << QList<QList<QHostAddress>>{{linkLocal, second, first}} << "10.0.0.5";
}

void TestWebRequests::firstUsableIpv4() {
    QFETCH(QList<QList<QHostAddress>>, interfaces);
    QFETCH(QString, address);
    // The function takes the addresses as an argument, so the result does not depend on the
    // network of the machine running the test. An empty string means that no address is usable.
    QCOMPARE(IpAddressFinder::firstUsableIpv4(interfaces), address);
}

QTEST_MAIN(TestWebRequests)
#include "tst_web_requests.moc"
