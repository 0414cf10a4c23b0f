// The information screen on an offscreen window. Its rules run against a scripted server with the
// answers of a small catalogue (information.json): client INFO-MAC-07, version 14.2.3 (Rev. 5),
// last connection 2024-06-10 06:13:20 UTC, updates found; Velbrook Logistics GmbH (VL) with phone
// and e-mail. One test runs the same screen against the daemon simulator, end to end.
#include "common/fake_server_api.h"
#include "common/sim_process.h"
#include "common/ui_fixture.h"
#include "screens/desktop_information/desktop_information_state.h"
#include "widgets/navigation_utils.h"
#include "widgets/snack_bar.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QTest>
#include <QtQuickTest/quicktest.h>

using namespace kiosk;

// Drives the desktop information screen inside a loaded QML frame and checks what its rows,
// banner, links and buttons show. A test first calls start() or startWithSimulator(), which set up
// the server side, then the UI fixture, then the frame. openInformation() pushes the page and
// shortens its refresh, and waitLoaded() waits until its rows are drawn. From there a test changes
// the server's answers or state and polls the screen through object names. Server, fixture, root
// item and collected snack bar texts are shared members, so cleanup() takes them down in a set
// order.
class TestInformationScreen : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsTheFullClientStatusFromTheDaemon();
    void showsTheFullClientStatus();
    void bannerFollowsTheConnection_data();
    void bannerFollowsTheConnection();
    void linkDownKeepsTheLastModel();
    void refreshesEveryTwoSeconds();
    void closingStopsTheRefresh();

    void verificationIsSentOncePerOpening();
    void verificationWhileDisconnectedOpensTheConnectionDialog();

    void companyBlock_data();
    void companyBlock();
    void companyAndPrivacyLinksOpen();
    void noBoostersNoteIsCentred();

    void failedLoadShowsTheFailureUntilALaterLoad();
    void lockedOrMissingDeviceLeavesForHome_data();
    void lockedOrMissingDeviceLeavesForHome();

private:
    // The screen's frame on the scripted server, answering as the catalogue says.
    void start();
    // The same frame on a real session connected to the daemon simulator.
    void startWithSimulator();
    // Common last step of both start functions. It loads into m_ui, so m_ui must exist before the
    // call.
    void setUpFrame();
    QQuickItem* openInformation();
    DesktopInformationState* state();
    bool waitLoaded();
    void checkFullClientStatus();
    QString rowValue(const QString& key);
    QString visibleText(const QString& objectName);
    bool shown(const QString& objectName);
    void savePicture(const QString& name);

    // m_ui is built from m_api or m_sim, so it is declared after both and is destroyed before
    // them, the same order that cleanup() uses.
    std::unique_ptr<test::FakeServerApi> m_api;
    std::unique_ptr<test::SimProcess> m_sim;
    std::unique_ptr<test::UiFixture> m_ui;
    QQuickItem* m_root = nullptr;
    // A child of m_root, deleted along with it. setUpFrame() makes a new one for the next frame.
    QQmlComponent* m_component = nullptr;
    // Texts of the snack bars in the order they came up. They are collected because a bar may be
    // gone again by the time a test looks for it.
    QStringList m_snackBars;
};

namespace {

// A navigator host with a stand-in home page, so the screen is tested without the home screen.
const QByteArray kFrame = R"(
Item {
    NavigatorHost {
        anchors.fill: parent
        homePage: Rectangle { objectName: "testHome"; color: "white" }
    }
    SnackBarHost {}
})";

// Read from the environment when the program starts, so the test runner has to set the variable
// beforehand. An unset variable gives an empty path.
const QString kFixture = qEnvironmentVariable("INFORMATION_CATALOGUE");

// The screen's refresh in these tests: a few ticks fit into a test's wait.
constexpr int kTickMs = 40;

// What the session makes of the fixture's client status and of the configuration that start() sets.
DesktopInformationModel fixtureDevice() {
    DesktopInformationModel device;
    // Matches slots 0 and 2 of the configuration in startWithSimulator(): host and port joined,
    // with no entry for the unset slot between them.
    device.boosterAddresses = {QStringLiteral("booster-a.example:8443"), QStringLiteral("booster-b.example:9443")};
    // The default primary port is also what startWithSimulator() leaves in its configuration, so
    // one expected text serves both kinds of server.
    device.serverAddress = QStringLiteral("127.0.0.1:%1").arg(OrbidAppConfiguration::defaultConfiguration().primaryPort);
    device.clientName = QStringLiteral("INFO-MAC-07");
    device.currentStatus = QStringLiteral("Idle");
    device.connectedToServer = true;
    device.updatesFound = true;
    device.ipAddress = QStringLiteral("192.0.2.7");
    device.clientVersion = QStringLiteral("14.2.3 (Rev. 5)");
    device.clientPlatform = QStringLiteral("macOS 14.5 (23F79)");
    device.modelNumber = 7;
    device.tickleInterval = 120;
    // One second short of two minutes, to pin the rounding: 119 / 60 is 1 with 59 left over, and
    // the row must read "1 min", not "2 min".
    device.fileCheckInterval = 119;
    // 1718000000 is 2024-06-10 06:13:20 in UTC. The expected row has this clock time, so it
    // matches where the value is displayed as UTC.
    device.lastSuccessfulConnection = QDateTime::fromSecsSinceEpoch(1718000000);
    return device;
}

} // namespace

void TestInformationScreen::init() {
    // Qt Test calls init() before each test function and data row. Without the clearing, a text
    // collected by one test could satisfy the contains() check of a later one.
    m_snackBars.clear();
}

// Catalogue and device model are in place before the fixture gets the server, so the first answer
// is already the expected one. A test that needs another answer sets it between start() and
// openInformation().
void TestInformationScreen::start() {
    m_api = std::make_unique<test::FakeServerApi>();
    m_api->loadCatalogue(kFixture);
    m_api->setDesktopInformation(fixtureDevice());
    m_ui = std::make_unique<test::UiFixture>(*m_api);
    setUpFrame();
}

void TestInformationScreen::startWithSimulator() {
    m_sim = std::make_unique<test::SimProcess>(test::UiFixture::simArguments(kFixture));
    QVERIFY(m_sim->started());
    m_ui = std::make_unique<test::UiFixture>(m_sim.get());
    QVERIFY(m_ui->waitForState());
    // After the session's first read of the configuration, which a change must not race. Two boosters and an unset slot between them; the intervals of the edge cases.
    OrbidAppConfiguration configuration = OrbidAppConfiguration::defaultConfiguration();
    // The default configuration does not know the port of the simulator started here. Publishing
    // it without this value would point the session away from that process.
    configuration.kioskPort = m_sim->kioskPort;
    configuration.server = QStringLiteral("127.0.0.1");
    configuration.tickleInterval = 120;
    configuration.fileCheckInterval = 119;
    // Slots 0 and 2 are filled and slot 1 stays unset. The screen must number the two boosters 1
    // and 2, so a gap takes up no number.
    configuration.boosters[0] = {QStringLiteral("booster-a.example"), 8443};
    configuration.boosters[2] = {QStringLiteral("booster-b.example"), 9443};
    // Published before the frame is loaded, so the page opened later finds these boosters and
    // intervals.
    m_ui->configuration().publish(configuration);
    setUpFrame();
}

void TestInformationScreen::setUpFrame() {
    m_root = m_ui->load(kFrame);
    QVERIFY(m_root);
    // Uses the fixture's engine, so the page shares the QML types and context of the frame it is
    // pushed into.
    m_component = new QQmlComponent(&m_ui->engine(), m_root);
    // Sets the source text and creates no screen yet. The page and its state come into being when
    // openInformation() pushes the component.
    m_component->setData("import Velbrook.Kiosk\nDesktopInformationScreen {}", QUrl());
    SnackBarMessenger& messenger = SnackBarMessenger::of(m_root);
    // The lambda keeps a reference to the messenger itself, not to the local name, so it stays
    // valid after this function returns. The connection ends when the messenger is destroyed.
    connect(&messenger, &SnackBarMessenger::currentChanged, this, [this, &messenger] {
        // The signal can also report that no bar is left. Only a change that leaves a bar showing
        // adds a text.
        if (messenger.showing())
            m_snackBars << messenger.text();
    });
}

void TestInformationScreen::cleanup() {
    // The fixture goes first because it works on the scripted server or the simulator. A test uses
    // one of the two, and resetting the other empty pointer does nothing.
    m_ui.reset();
    m_api.reset();
    m_sim.reset();
    // The root item came from the fixture's load(), so the pointer is cleared once the fixture is
    // gone.
    m_root = nullptr;
}

// Returns null when the page's state does not appear within five seconds, which callers turn into
// a failure with QVERIFY. The page may still be loading or sliding in on return, so tests that
// read rows call waitLoaded() next.
QQuickItem* TestInformationScreen::openInformation() {
    Navigator::of(m_root).pushPage(m_component);
    if (!QTest::qWaitFor([this] { return state() != nullptr; }, 5000))
        return nullptr;
    // Possible only now, because the state is created together with the page. Until this call the
    // screen runs on its own interval, which refreshesEveryTwoSeconds() checks.
    state()->setRefreshIntervalMs(kTickMs);
    return m_ui->find("informationScreen");
}

// Looked up anew on each call instead of being kept, since a test may close the page and open
// another. It is null while no information screen is found.
DesktopInformationState* TestInformationScreen::state() {
    QQuickItem* screen = m_ui->find("informationScreen");
    return screen ? screen->findChild<DesktopInformationState*>() : nullptr;
}

// Gives up with false after ten seconds. state() is tested before it is used, so a page that has
// already closed counts as not loaded.
bool TestInformationScreen::waitLoaded() {
    // The device information comes with the first tick after the opening; the page's transition is
    // over once the home page behind it is hidden.
    return QTest::qWaitFor(
        [this] { return state() && !state()->isLoading() && shown("deviceSection") && !shown("testHome"); }, 10000);
}

// The value item of a row is named after the row's key, so "status" is read from
// "informationValue-status".
QString TestInformationScreen::rowValue(const QString& key) {
    return visibleText("informationValue-" + key);
}

// A missing item, a hidden one and one with an empty text all give an empty string. A test that
// must tell them apart uses shown() or find() as well.
QString TestInformationScreen::visibleText(const QString& objectName) {
    QQuickItem* item = m_ui->find(objectName);
    return item && item->isVisible() ? item->property("text").toString() : QString();
}

// isVisible() is also false when a parent is hidden. The width check leaves out items that are
// visible by flag but laid out to nothing.
bool TestInformationScreen::shown(const QString& objectName) {
    QQuickItem* item = m_ui->find(objectName);
    return item && item->isVisible() && item->width() > 0;
}

void TestInformationScreen::savePicture(const QString& name) {
    m_ui->saveScreenshot(name);
}

void TestInformationScreen::showsTheFullClientStatusFromTheDaemon() {
    startWithSimulator();
    QVERIFY(openInformation());
    QVERIFY(waitLoaded());
    checkFullClientStatus();
}

void TestInformationScreen::showsTheFullClientStatus() {
    start();
    QVERIFY(openInformation());
    QVERIFY(waitLoaded());
    checkFullClientStatus();
    // The literal address is checked only with the scripted model. The shared check compares the
    // row with the address in the state's model, so it fits the simulator as well.
    QCOMPARE(rowValue("address"), "192.0.2.7");
    savePicture("information_screen");
}

void TestInformationScreen::checkFullClientStatus() {
    // Covers both tables except the address. 120 s stays in seconds while 119 s becomes minutes,
    // and the connection row joins two flags: connected and updates found.
    const QList<std::pair<QString, QString>> rows{
        {"device_name", "INFO-MAC-07"},
        {"version", "14.2.3 (Rev. 5)"},
        {"platform", "macOS 14.5 (23F79)"},
        {"model_version", "7"},
        {"tickle_interval", "120 s"},
        {"file_check_interval", "1 min"},
        {"velbrook_server", QStringLiteral("127.0.0.1:%1").arg(OrbidAppConfiguration::defaultConfiguration().primaryPort)},
        {"ssl", "Enabled"},
        {"status", "Idle"},
        {"server_connection", "Connected (updates found)"},
        {"last_connected", "Jun 10, 2024 06:13:20"},
    };
    for (const auto& [key, value] : rows)
        QCOMPARE(rowValue(key), value);
    QCOMPARE(rowValue("address"), state()->deviceInformation()->ipAddress);

    // Row order and stripes: the first, third, ... row of a table is shaded.
    const QVariantList device = state()->deviceRows();
    // Seven device rows and five server rows make twelve: the eleven compared above and the
    // address.
    QCOMPARE(device.size(), 7);
    QCOMPARE(device.first().toMap().value("label").toString(), "Name");
    QCOMPARE(device.last().toMap().value("key").toString(), "file_check_interval");
    QCOMPARE(state()->serverRows().size(), 5);
    // Rows 0, 1 and 2 of the device table. Name and version have a visible fill and the address
    // between them has alpha 0, which also shows that the address is second.
    QVERIFY(m_ui->find("informationRow-device_name")->property("color").value<QColor>().alpha() > 0);
    QCOMPARE(m_ui->find("informationRow-address")->property("color").value<QColor>().alpha(), 0);
    QVERIFY(m_ui->find("informationRow-version")->property("color").value<QColor>().alpha() > 0);

    // Object names count from 0 and the texts from 1.
    QCOMPARE(visibleText("booster-0"), "1. booster-a.example:8443");
    QCOMPARE(visibleText("booster-1"), "2. booster-b.example:9443");
    QVERIFY(!shown("noBoosters"));
    QCOMPARE(visibleText("companyName"), "Velbrook Logistics GmbH (VL)");

    // The expected version and revision come from the service, so the check needs no change with a
    // new build. waitFor() runs an event loop until the coroutine has finished.
    const VersionInfo version = QCoro::waitFor(m_ui->registry().packageInfoService().getVersionInfo());
    QCOMPARE(visibleText("appVersionText"), "App Version: " + version.version);
    QCOMPARE(visibleText("buildNumberText"), "Build Number: " + version.sourceRevision);
    QCOMPARE(visibleText("copyrightText"), "© 2026 Velbrook GmbH. All Rights Reserved.");
    QVERIFY(shown("verifyButton"));
    QVERIFY(!shown("noConnectionMessage"));
}

namespace {

// What changes between the daemon and us in bannerFollowsTheConnection.
enum class LinkChange { none, daemonWithoutServer, notEnrolled, ourLinkDown };

} // namespace

// Lets a QVariant hold the enum, which addColumn and QFETCH need. The macro specialises a Qt
// template, so it must stand outside any namespace and before its first use.
Q_DECLARE_METATYPE(LinkChange)

void TestInformationScreen::bannerFollowsTheConnection_data() {
    QTest::addColumn<LinkChange>("change");
    QTest::addColumn<bool>("bannerShown");
    QTest::addColumn<QString>("bannerStatus");
    QTest::addColumn<QString>("statusRow");

    QTest::newRow("connected") << LinkChange::none << false << "connected" << "Idle";
    // The status row reads the same here as with our link down. The banner status tells the two
    // apart and selects the message.
    QTest::newRow("daemon without its server") << LinkChange::daemonWithoutServer << true << "notConnected"
                                               << "Not connected";
    // Enrolment only changes the banner: the rows follow the connection status alone.
    QTest::newRow("not enrolled") << LinkChange::notEnrolled << true << "notConnected" << "Idle";
    QTest::newRow("our link to the daemon down") << LinkChange::ourLinkDown << true << "notConnectedToORBID"
                                                 << "Not connected";
}

void TestInformationScreen::bannerFollowsTheConnection() {
    QFETCH(LinkChange, change);
    QFETCH(bool, bannerShown);
    QFETCH(QString, bannerStatus);
    QFETCH(QString, statusRow);
    start();
    QVERIFY(openInformation());
    QVERIFY(waitLoaded());
    // The change is made after the page has loaded while connected, so the test shows that an open
    // screen follows it, not just that it starts out right.
    switch (change) {
    case LinkChange::none:
        break;
    case LinkChange::daemonWithoutServer:
        m_api->changeControllerState([](ControllerState& state) { state.connected = false; });
        break;
    case LinkChange::notEnrolled:
        m_api->changeControllerState([](ControllerState& state) { state.enrolled = false; });
        break;
    case LinkChange::ourLinkDown:
        m_api->setLinkUp(false);
        break;
    }
    // Polled, because the change reaches the screen through the event loop. Once the banner has
    // switched, its status and visibility belong to the same update and are compared at once.
    QTRY_COMPARE(state()->bannerShown(), bannerShown);
    QCOMPARE(state()->bannerStatus(), bannerStatus);
    QCOMPARE(shown("noConnectionMessage"), bannerShown);
    if (bannerShown) {
        // Two messages for two causes: the client on this machine cannot be reached, or the client
        // cannot reach its server.
        const QString expected = bannerStatus == "notConnectedToORBID"
                                     ? "Connection to the client failed. Please contact your admin."
                                     : "Connection to the server failed. Please check your internet connection or contact your admin.";
        QCOMPARE(m_ui->find("noConnectionMessage")->property("text").toString(), expected);
    }
    // Polled separately, since the rows may be updated later than the banner.
    QTRY_COMPARE(rowValue("status"), statusRow);
}

void TestInformationScreen::linkDownKeepsTheLastModel() {
    start();
    QVERIFY(openInformation());
    QVERIFY(waitLoaded());
    m_api->setLinkUp(false);
    QTRY_COMPARE(rowValue("status"), "Not connected");
    // Only the two connection rows react to the lost link. Device name and last connection,
    // checked further down, must keep their values.
    QCOMPARE(rowValue("server_connection"), "Not connected");
    // Two more ticks answer with the session's last model (the session's own test covers that it
    // asks nobody meanwhile): still shown, neither loading nor failed.
    const qsizetype ticks = m_api->calls(test::FakeServerApi::Operation::desktopInformation);
    // Compared with a count taken just before, because the short interval has already let an
    // unknown number of ticks pass.
    QTRY_VERIFY(m_api->calls(test::FakeServerApi::Operation::desktopInformation) >= ticks + 2);
    QVERIFY(!state()->isLoading());
    QVERIFY(!state()->hasError());
    QCOMPARE(rowValue("device_name"), "INFO-MAC-07");
    QCOMPARE(rowValue("last_connected"), "Jun 10, 2024 06:13:20");
    savePicture("information_link_down");
}

void TestInformationScreen::refreshesEveryTwoSeconds() {
    // The interval itself: what the screen starts with, before a test shortens it.
    DesktopInformationState unshown;
    QCOMPARE(unshown.refreshIntervalMs(), 2000);

    start();
    QVERIFY(openInformation());
    QVERIFY(waitLoaded());
    // Starts from the same model and changes two fields. Nothing tells the screen about the new
    // answer, so the rows can change only through a refresh.
    DesktopInformationModel device = fixtureDevice();
    device.currentStatus = QStringLiteral("Syncing");
    device.isArchived = true;
    m_api->setDesktopInformation(device);
    QTRY_COMPARE(rowValue("status"), "Syncing");
    // The archived flag replaces the model number 7 by a text. One answer carries both changes, so
    // no further wait is needed after the status row.
    QCOMPARE(rowValue("model_version"), "Client is archived.");
    // The company information was asked for once: it arrived, so the ticks do not repeat it.
    QCOMPARE(m_api->calls(test::FakeServerApi::Operation::generalInformation), 1);
}

void TestInformationScreen::closingStopsTheRefresh() {
    start();
    QVERIFY(openInformation());
    QVERIFY(waitLoaded());
    // A QPointer becomes null when its object is destroyed, so the test can wait for the end of
    // the state without touching a deleted object.
    const QPointer<DesktopInformationState> screenState = state();
    QVERIFY(m_ui->click("informationBackButton"));
    QTRY_VERIFY(!m_ui->find("informationScreen"));
    // The refresh timer is the state's own: it went with it, and no request came after.
    const qsizetype requests = m_api->calls(test::FakeServerApi::Operation::desktopInformation);
    // The page may leave the item tree before its state is destroyed. The request count was taken
    // in between and must be the same afterwards.
    QTRY_VERIFY(!screenState);
    QCOMPARE(m_api->calls(test::FakeServerApi::Operation::desktopInformation), requests);
}

void TestInformationScreen::verificationIsSentOncePerOpening() {
    start();
    QVERIFY(openInformation());
    QVERIFY(waitLoaded());
    QCOMPARE(visibleText("verifyButton"), "Verify Device");
    QVERIFY(m_ui->click("verifyButton"));
    QTRY_COMPARE(m_api->calls(test::FakeServerApi::Operation::verify), 1);
    // The request is counted when it is made, its answer arrives later. The button's text and
    // enabled state depend on the answer, so they are read after this wait.
    QTRY_COMPARE(state()->verificationStatus(), VerificationStatus::sentSuccess);
    QCOMPARE(visibleText("verifyButton"), "Verify Request Accepted");
    QVERIFY(!m_ui->find("verifyButton")->isEnabled());
    QTRY_VERIFY(m_snackBars.contains("Verification sent successfully"));
    savePicture("information_verified");

    // The button is disabled: a click does nothing, at once.
    m_ui->click("verifyButton");
    QCOMPARE(m_api->calls(test::FakeServerApi::Operation::verify), 1);

    // A new opening may verify again.
    QVERIFY(m_ui->click("informationBackButton"));
    // The old page must be gone before the next opening. Otherwise openInformation() would find
    // the old state at once and the test would look at the wrong page.
    QTRY_VERIFY(!m_ui->find("informationScreen"));
    QVERIFY(openInformation());
    QVERIFY(waitLoaded());
    QCOMPARE(visibleText("verifyButton"), "Verify Device");
    QVERIFY(m_ui->click("verifyButton"));
    // The count runs over the whole test: one request from each opening.
    QTRY_COMPARE(m_api->calls(test::FakeServerApi::Operation::verify), 2);
}

void TestInformationScreen::verificationWhileDisconnectedOpensTheConnectionDialog() {
    start();
    QVERIFY(openInformation());
    QVERIFY(waitLoaded());
    m_api->changeControllerState([](ControllerState& state) { state.connected = false; });
    // The click is answered from what the screen knows at that moment, so the lost connection must
    // have reached it first.
    QTRY_VERIFY(state()->bannerShown());
    QVERIFY(m_ui->click("verifyButton"));
    QTRY_VERIFY(shown("connectionErrorModal"));
    // The dialog is the whole answer: the screen asked for nothing (a request is made at the click).
    QCOMPARE(m_api->calls(test::FakeServerApi::Operation::verify), 0);
    // The status stays as it was, so the attempt does not use up the one request of this opening.
    QCOMPARE(state()->verificationStatus(), VerificationStatus::notSent);
}

namespace {

// Sets the four fields that the company block tests vary and leaves the rest of the model at its
// defaults.
InformationScreenModel company(const QString& name, const QString& shortName, const QString& phone,
                               const QString& email) {
    InformationScreenModel information;
    information.organizationName = name;
    information.organizationShortName = shortName;
    information.organizationPhone = phone;
    information.organizationEmail = email;
    return information;
}

} // namespace

Q_DECLARE_METATYPE(kiosk::InformationScreenModel)

void TestInformationScreen::companyBlock_data() {
    QTest::addColumn<InformationScreenModel>("information");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("phoneShown");
    QTest::addColumn<bool>("emailShown");

    // The texts as the answer's reader leaves them: trimmed, "" when absent or null.
    QTest::newRow("without short name") << company("Velbrook Logistics GmbH", "", "+49 40 123456", "")
                                        << "Velbrook Logistics GmbH" << true << false;
    // The short name goes in brackets after the name: "Acme" and "AC" give "Acme (AC)". Without a
    // short name, as in the row above, the brackets go too.
    QTest::newRow("without phone") << company("Acme", "AC", "", "help@acme.example") << "Acme (AC)" << false
                                   << true;
    QTest::newRow("everything empty") << company("", "", "", "") << QString() << false << false;
}

void TestInformationScreen::companyBlock() {
    QFETCH(InformationScreenModel, information);
    QFETCH(QString, name);
    QFETCH(bool, phoneShown);
    QFETCH(bool, emailShown);
    start();
    // Has to come before the opening, because the screen stops asking for the company once an
    // answer has arrived.
    m_api->setGeneralInformation(information);
    QVERIFY(openInformation());
    QVERIFY(waitLoaded());
    // The note stands in for the block exactly when the expected name is empty, so the data needs
    // no column for it.
    QCOMPARE(shown("noCompanyInformation"), name.isEmpty());
    QCOMPARE(visibleText("companyName"), name);
    QCOMPARE(shown("companyPhone"), phoneShown);
    QCOMPARE(shown("companyEmail"), emailShown);
}

void TestInformationScreen::companyAndPrivacyLinksOpen() {
    start();
    QVERIFY(openInformation());
    QVERIFY(waitLoaded());
    QVERIFY(m_ui->click("companyPhoneLink"));
    QVERIFY(m_ui->click("companyEmailLink"));
    QQuickItem* content = m_ui->find("informationContent");
    // Scrolls to the end: a content height of 900 in a view of 600 gives an offset of 300. This
    // brings the privacy link into the window, where a click can reach it.
    content->setProperty("contentY", content->property("contentHeight").toReal() - content->height());
    savePicture("information_footer");
    QVERIFY(m_ui->click("privacyPolicyLink"));
    // The list is compared as a whole, so it checks the order and that each click opened one link.
    // The spaces of the phone number appear as %20.
    QTRY_COMPARE(m_ui->openedUrls().opened,
                 QStringList({"tel:+49%2040%20123456", "mailto:it-help@velbrook-logistics.example",
                              "https://www.velbrook.com/legal/privacy"}));
    // A link the desktop cannot open is reported.
    m_ui->openedUrls().refused << "tel:+49%2040%20123456";
    QVERIFY(m_ui->click("companyPhoneLink"));
    QTRY_VERIFY(m_snackBars.contains("Could not launch tel:+49%2040%20123456"));
}

void TestInformationScreen::failedLoadShowsTheFailureUntilALaterLoad() {
    start();
    // Fails a single request, and only the one for the company. The device requests still succeed,
    // so the failure shown comes from the missing company information.
    m_api->failNext(test::FakeServerApi::Operation::generalInformation, ServerApiException(QStringLiteral("500")));
    QVERIFY(openInformation());
    QTRY_VERIFY(state()->hasError());
    QVERIFY(shown("failedToLoadData"));
    QVERIFY(!shown("verifyButton"));
    QVERIFY(!shown("informationContent"));
    savePicture("information_failed");

    // The company information is asked for again at the next appList event while it is missing.
    m_api->changeControllerState([](ControllerState&) {});
    // The screen recovers while it stays open; the test neither reopens it nor presses anything.
    QTRY_VERIFY(!state()->hasError());
    QVERIFY(waitLoaded());
    QCOMPARE(visibleText("companyName"), "Velbrook Logistics GmbH (VL)");
    QVERIFY(shown("verifyButton"));
}

void TestInformationScreen::lockedOrMissingDeviceLeavesForHome_data() {
    QTest::addColumn<bool>("serverSaysLocked");
    QTest::addColumn<bool>("stateLocked");
    QTest::addColumn<bool>("stateMissing");
    // Each row sets one cause and leaves the other two off, so leaving the page can be traced to
    // that cause.
    QTest::newRow("server answers 423") << true << false << false;
    QTest::newRow("state says locked") << false << true << false;
    QTest::newRow("state says missing") << false << false << true;
}

void TestInformationScreen::lockedOrMissingDeviceLeavesForHome() {
    QFETCH(bool, serverSaysLocked);
    QFETCH(bool, stateLocked);
    QFETCH(bool, stateMissing);
    start();
    if (serverSaysLocked)
        m_api->failNext(test::FakeServerApi::Operation::generalInformation, ServerApiDeviceLockedException());
    // Set before the opening, so the screen meets the state right at its start and not as a later
    // change.
    m_api->changeControllerState([&](ControllerState& state) {
        state.lockedStatus = stateLocked;
        state.trackingState = stateMissing ? TrackingState::missing : TrackingState::tracked;
    });
    QVERIFY(openInformation());
    QTRY_VERIFY(!m_ui->find("informationScreen"));
    // A depth of 1 means that just the home page is left on the navigator.
    QCOMPARE(Navigator::of(m_root).depth(), 1);
}

// Without boosters the section's note is drawn in the middle of the section, not at its left.
void TestInformationScreen::noBoostersNoteIsCentred() {
    start();
    DesktopInformationModel device = fixtureDevice();
    device.boosterAddresses = {};
    m_api->setDesktopInformation(device);
    QVERIFY(openInformation());
    QVERIFY(waitLoaded());
    QTRY_VERIFY(shown("noBoosters"));
    // Pending layout work must be finished before positions are read and the window is grabbed, or
    // the rectangles and the picture could disagree.
    QQuickTest::qWaitForPolish(m_ui->window());
    const QQuickItem* section = m_ui->find("boostersSection");
    const QQuickItem* note = m_ui->find("noBoosters");
    // Scene coordinates are used below as pixel positions in the grabbed picture, which holds
    // while one scene unit is one pixel.
    const QRect box = section->mapRectToScene(QRectF(0, 0, section->width(), section->height())).toRect();
    const QRect band = note->mapRectToScene(QRectF(0, 0, note->width(), note->height())).toRect();
    const QImage picture = m_ui->grab();
    // Start values beyond both ends. If no dark pixel is found, right stays below left and the
    // check after the loop reports an empty note.
    int left = picture.width();
    int right = -1;
    // Scans the note's height over the section's whole width, so text drawn off centre is found
    // too. The small insets keep the edges of the areas out of the count.
    for (int y = band.top() + 2; y < band.bottom() - 2; ++y) {
        for (int x = box.left() + 4; x < box.right() - 4; ++x) {
            // On a scale from 0 (black) to 255 (white), values below 160 count as ink. The
            // background and faint smoothing at the letters' edges do not.
            if (qGray(picture.pixel(x, y)) < 160) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    savePicture("information_no_boosters");
    QVERIFY2(right > left, "the note draws nothing");
    // Measures the drawn text, not the item, which may be as wide as the section. In a section
    // from 0 to 399 the centre is 199: ink from 150 to 250 has its middle at 200 and passes, ink
    // from 4 to 104 has it at 54 and fails.
    QVERIFY2(std::abs((left + right) / 2 - box.center().x()) <= 3,
             qPrintable(QStringLiteral("ink from %1 to %2 in a section from %3 to %4")
                            .arg(left).arg(right).arg(box.left()).arg(box.right())));
}

// Supplies main(). The moc file is included below because the Q_OBJECT class is declared in this
// source file and not in a header.
QTEST_MAIN(TestInformationScreen)
#include "tst_information_screen.moc"
