// The information screen on an offscreen window against the daemon simulator with a small
// catalogue (information.json): client INFO-MAC-07, version 14.2.3 (Rev. 5), last connection
// 2024-06-10 06:13:20 UTC, updates found; Velbrook Logistics GmbH (VL) with phone and e-mail.
#include "catalogue_variant.h"
#include "common/sim_process.h"
#include "common/ui_fixture.h"
#include "screens/desktop_information/desktop_information_state.h"
#include "screens/navigation_utils.h"
#include "widgets/snack_bar.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QQmlComponent>
#include <QQuickItem>
#include <QTest>
#include <QtQuickTest/quicktest.h>

using namespace kiosk;

class TestInformationScreen : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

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
    void start(const QString& catalogue = {});
    QQuickItem* openInformation();
    DesktopInformationState* state();
    bool waitLoaded();
    QString rowValue(const QString& key);
    QString visibleText(const QString& objectName);
    bool shown(const QString& objectName);
    int simLines(const QString& text);
    void savePicture(const QString& name);

    QTemporaryDir m_dir;
    std::unique_ptr<test::SimProcess> m_sim;
    std::unique_ptr<test::UiFixture> m_ui;
    QQuickItem* m_root = nullptr;
    QQmlComponent* m_component = nullptr;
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

const QString kFixture = qEnvironmentVariable("INFORMATION_CATALOGUE");

} // namespace

void TestInformationScreen::init() {
    m_snackBars.clear();
}

void TestInformationScreen::start(const QString& catalogue) {
    m_sim = std::make_unique<test::SimProcess>(test::UiFixture::simArguments(catalogue.isEmpty() ? kFixture : catalogue));
    QVERIFY(m_sim->started());
    m_ui = std::make_unique<test::UiFixture>(m_sim.get());
    QVERIFY(m_ui->waitForState());
    // After the session's first read of the configuration, which a change must not race. Two boosters and an unset slot between them; the intervals of the edge cases.
    OrbidAppConfiguration configuration = OrbidAppConfiguration::defaultConfiguration();
    configuration.kioskPort = m_sim->kioskPort;
    configuration.server = QStringLiteral("127.0.0.1");
    configuration.tickleInterval = 120;
    configuration.fileCheckInterval = 119;
    configuration.boosters[0] = {QStringLiteral("booster-a.example"), 8443};
    configuration.boosters[2] = {QStringLiteral("booster-b.example"), 9443};
    m_ui->configuration().publish(configuration);
    m_root = m_ui->load(kFrame);
    QVERIFY(m_root);
    m_component = new QQmlComponent(&m_ui->engine(), m_root);
    m_component->setData("import Velbrook.Kiosk\nDesktopInformationScreen {}", QUrl());
    SnackBarMessenger& messenger = SnackBarMessenger::of(m_root);
    connect(&messenger, &SnackBarMessenger::currentChanged, this, [this, &messenger] {
        if (messenger.showing())
            m_snackBars << messenger.text();
    });
}

void TestInformationScreen::cleanup() {
    m_ui.reset();
    m_sim.reset();
    m_root = nullptr;
}

QQuickItem* TestInformationScreen::openInformation() {
    Navigator::of(m_root).pushPage(m_component);
    if (!QTest::qWaitFor([this] { return state() != nullptr; }, 5000))
        return nullptr;
    return m_ui->find("informationScreen");
}

DesktopInformationState* TestInformationScreen::state() {
    QQuickItem* screen = m_ui->find("informationScreen");
    return screen ? screen->findChild<DesktopInformationState*>() : nullptr;
}

bool TestInformationScreen::waitLoaded() {
    // The device information comes with the first tick, two seconds after the opening.
    return QTest::qWaitFor([this] { return state() && !state()->isLoading() && shown("deviceSection"); }, 10000);
}

QString TestInformationScreen::rowValue(const QString& key) {
    return visibleText("informationValue-" + key);
}

QString TestInformationScreen::visibleText(const QString& objectName) {
    QQuickItem* item = m_ui->find(objectName);
    return item && item->isVisible() ? item->property("text").toString() : QString();
}

bool TestInformationScreen::shown(const QString& objectName) {
    QQuickItem* item = m_ui->find(objectName);
    return item && item->isVisible() && item->width() > 0;
}

int TestInformationScreen::simLines(const QString& text) {
    return int(m_sim->output().split('\n').filter(text).size());
}

void TestInformationScreen::savePicture(const QString& name) {
    const QString directory = qEnvironmentVariable("INFORMATION_PICTURES");
    if (!directory.isEmpty())
        m_ui->grab().save(directory + "/" + name + ".png");
}

void TestInformationScreen::showsTheFullClientStatus() {
    start();
    QVERIFY(openInformation());
    QVERIFY(waitLoaded());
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
    QCOMPARE(device.size(), 7);
    QCOMPARE(device.first().toMap().value("label").toString(), "Name");
    QCOMPARE(device.last().toMap().value("key").toString(), "file_check_interval");
    QCOMPARE(state()->serverRows().size(), 5);
    QVERIFY(m_ui->find("informationRow-device_name")->property("color").value<QColor>().alpha() > 0);
    QCOMPARE(m_ui->find("informationRow-address")->property("color").value<QColor>().alpha(), 0);
    QVERIFY(m_ui->find("informationRow-version")->property("color").value<QColor>().alpha() > 0);

    QCOMPARE(visibleText("booster-0"), "1. booster-a.example:8443");
    QCOMPARE(visibleText("booster-1"), "2. booster-b.example:9443");
    QVERIFY(!shown("noBoosters"));
    QCOMPARE(visibleText("companyName"), "Velbrook Logistics GmbH (VL)");

    const VersionInfo version = QCoro::waitFor(m_ui->registry().packageInfoService().getVersionInfo());
    QCOMPARE(visibleText("appVersionText"), "App Version: " + version.version);
    QCOMPARE(visibleText("buildNumberText"), "Build Number: " + version.sourceRevision);
    QCOMPARE(visibleText("copyrightText"), "© 2026 Velbrook GmbH. All Rights Reserved.");
    QVERIFY(shown("verifyButton"));
    QVERIFY(!shown("noConnectionMessage"));
    savePicture("information_screen");
}

void TestInformationScreen::bannerFollowsTheConnection_data() {
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<bool>("bannerShown");
    QTest::addColumn<QString>("bannerStatus");
    QTest::addColumn<QString>("statusRow");

    QTest::newRow("connected") << QStringList() << false << "connected" << "Idle";
    QTest::newRow("daemon without its server") << QStringList{"connected off"} << true << "notConnected"
                                               << "Not connected";
    // Enrolment only changes the banner: the rows follow the connection status alone.
    QTest::newRow("not enrolled") << QStringList{"enrolled off"} << true << "notConnected" << "Idle";
    QTest::newRow("our link to the daemon down") << QStringList{"listen off", "drop"} << true
                                                 << "notConnectedToORBID" << "Not connected";
}

void TestInformationScreen::bannerFollowsTheConnection() {
    QFETCH(QStringList, commands);
    QFETCH(bool, bannerShown);
    QFETCH(QString, bannerStatus);
    QFETCH(QString, statusRow);
    start();
    QVERIFY(openInformation());
    QVERIFY(waitLoaded());
    for (const QString& command : commands)
        QCOMPARE(m_sim->command(command), "ok");
    QTRY_COMPARE_WITH_TIMEOUT(state()->bannerShown(), bannerShown, 5000);
    QCOMPARE(state()->bannerStatus(), bannerStatus);
    QCOMPARE(shown("noConnectionMessage"), bannerShown);
    if (bannerShown) {
        const QString expected = bannerStatus == "notConnectedToORBID"
                                     ? "Connection to the client failed. Please contact your admin."
                                     : "Connection to the server failed. Please check your internet connection or contact your admin.";
        QCOMPARE(m_ui->find("noConnectionMessage")->property("text").toString(), expected);
    }
    QTRY_COMPARE_WITH_TIMEOUT(rowValue("status"), statusRow, 6000);
}

void TestInformationScreen::linkDownKeepsTheLastModel() {
    start();
    QVERIFY(openInformation());
    QVERIFY(waitLoaded());
    QCOMPARE(m_sim->command("listen off"), "ok");
    QCOMPARE(m_sim->command("drop"), "ok");
    QTRY_COMPARE_WITH_TIMEOUT(rowValue("status"), "Not connected", 5000);
    QCOMPARE(rowValue("server_connection"), "Not connected");
    // Two more ticks answer from the session's last model: still shown, neither loading nor failed.
    const int requests = simLines("kiosk: clientStatusReq");
    QTest::qWait(4500);
    QCOMPARE(simLines("kiosk: clientStatusReq"), requests);
    QVERIFY(!state()->isLoading());
    QVERIFY(!state()->hasError());
    QCOMPARE(rowValue("device_name"), "INFO-MAC-07");
    QCOMPARE(rowValue("last_connected"), "Jun 10, 2024 06:13:20");
    savePicture("information_link_down");
}

void TestInformationScreen::refreshesEveryTwoSeconds() {
    start();
    QVERIFY(openInformation());
    QVERIFY(waitLoaded());
    QCOMPARE(m_sim->command(R"(client-status currentStatus "Syncing")"), "ok");
    QCOMPARE(m_sim->command("client-status isArchived true"), "ok");
    QTRY_COMPARE_WITH_TIMEOUT(rowValue("status"), "Syncing", 8000);
    QCOMPARE(rowValue("model_version"), "Client is archived.");
    // The company information was asked for once: it arrived, so the ticks do not repeat it.
    QCOMPARE(simLines("/kiosk/v2/desktop/INFO-1/information"), 1);
}

void TestInformationScreen::closingStopsTheRefresh() {
    start();
    QVERIFY(openInformation());
    QVERIFY(waitLoaded());
    QVERIFY(m_ui->click("informationBackButton"));
    QTRY_VERIFY(!m_ui->find("informationScreen"));
    const int requests = simLines("kiosk: clientStatusReq");
    QTest::qWait(4500);
    QCOMPARE(simLines("kiosk: clientStatusReq"), requests);
}

void TestInformationScreen::verificationIsSentOncePerOpening() {
    start();
    QVERIFY(openInformation());
    QVERIFY(waitLoaded());
    QCOMPARE(visibleText("verifyButton"), "Verify Device");
    QVERIFY(m_ui->click("verifyButton"));
    QTRY_COMPARE_WITH_TIMEOUT(simLines("kiosk: verifyReq"), 1, 5000);
    QTRY_COMPARE(state()->verificationStatus(), VerificationStatus::sentSuccess);
    QCOMPARE(visibleText("verifyButton"), "Verify Request Accepted");
    QVERIFY(!m_ui->find("verifyButton")->isEnabled());
    QTRY_VERIFY(m_snackBars.contains("Verification sent successfully"));
    savePicture("information_verified");

    m_ui->click("verifyButton");
    QTest::qWait(500);
    QCOMPARE(simLines("kiosk: verifyReq"), 1);

    // A new opening may verify again.
    QVERIFY(m_ui->click("informationBackButton"));
    QTRY_VERIFY(!m_ui->find("informationScreen"));
    QVERIFY(openInformation());
    QVERIFY(waitLoaded());
    QCOMPARE(visibleText("verifyButton"), "Verify Device");
    QVERIFY(m_ui->click("verifyButton"));
    QTRY_COMPARE_WITH_TIMEOUT(simLines("kiosk: verifyReq"), 2, 5000);
}

void TestInformationScreen::verificationWhileDisconnectedOpensTheConnectionDialog() {
    start();
    QVERIFY(openInformation());
    QVERIFY(waitLoaded());
    QCOMPARE(m_sim->command("connected off"), "ok");
    QTRY_VERIFY(state()->bannerShown());
    QVERIFY(m_ui->click("verifyButton"));
    QTRY_VERIFY(shown("connectionErrorModal"));
    QTest::qWait(300);
    QCOMPARE(simLines("kiosk: verifyReq"), 0);
    QCOMPARE(state()->verificationStatus(), VerificationStatus::notSent);
}

void TestInformationScreen::companyBlock_data() {
    QTest::addColumn<QJsonObject>("information");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("phoneShown");
    QTest::addColumn<bool>("emailShown");

    QTest::newRow("without short name")
        << QJsonObject{{"organization_name", "Velbrook Logistics GmbH"}, {"organization_short_name", "  "},
                       {"organization_phone", "+49 40 123456"}}
        << "Velbrook Logistics GmbH" << true << false;
    QTest::newRow("without phone") << QJsonObject{{"organization_name", "Acme"}, {"organization_short_name", "AC"},
                                                  {"organization_email", "help@acme.example"}}
                                   << "Acme (AC)" << false << true;
    QTest::newRow("everything empty") << QJsonObject{{"organization_name", ""}, {"organization_phone", QJsonValue(QJsonValue::Null)}}
                                      << QString() << false << false;
}

void TestInformationScreen::companyBlock() {
    QFETCH(QJsonObject, information);
    QFETCH(QString, name);
    QFETCH(bool, phoneShown);
    QFETCH(bool, emailShown);
    start(test::catalogueVariant(m_dir, kFixture, test::withManagementAnswer("information", information)));
    QVERIFY(openInformation());
    QVERIFY(waitLoaded());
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
    content->setProperty("contentY", content->property("contentHeight").toReal() - content->height());
    savePicture("information_footer");
    QVERIFY(m_ui->click("privacyPolicyLink"));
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
    QCOMPARE(m_sim->command("web information error"), "ok");
    QVERIFY(openInformation());
    QTRY_VERIFY_WITH_TIMEOUT(state()->hasError(), 5000);
    QVERIFY(shown("failedToLoadData"));
    QVERIFY(!shown("verifyButton"));
    QVERIFY(!shown("informationContent"));
    savePicture("information_failed");

    // The company information is asked for again at the next appList event while it is missing.
    QCOMPARE(m_sim->command("web information ok"), "ok");
    QCOMPARE(m_sim->command("state"), "ok");
    QTRY_VERIFY_WITH_TIMEOUT(!state()->hasError(), 5000);
    QVERIFY(waitLoaded());
    QCOMPARE(visibleText("companyName"), "Velbrook Logistics GmbH (VL)");
    QVERIFY(shown("verifyButton"));
}

void TestInformationScreen::lockedOrMissingDeviceLeavesForHome_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("stateLocked");
    QTest::addColumn<bool>("stateMissing");
    QTest::newRow("server answers 423") << "web information locked" << false << false;
    QTest::newRow("state says locked") << "lock on" << true << false;
    QTest::newRow("state says missing") << "missing on" << false << true;
}

void TestInformationScreen::lockedOrMissingDeviceLeavesForHome() {
    QFETCH(QString, command);
    QFETCH(bool, stateLocked);
    QFETCH(bool, stateMissing);
    start();
    QCOMPARE(m_sim->command(command), "ok");
    QTRY_VERIFY(m_ui->api().controllerState()->lockedStatus.value_or(false) == stateLocked);
    QTRY_VERIFY((m_ui->api().controllerState()->trackingState == TrackingState::missing) == stateMissing);
    QVERIFY(openInformation());
    QTRY_VERIFY_WITH_TIMEOUT(!m_ui->find("informationScreen"), 5000);
    QCOMPARE(Navigator::of(m_root).depth(), 1);
}

// Without boosters the section's note is drawn in the middle of the section, not at its left.
void TestInformationScreen::noBoostersNoteIsCentred() {
    start();
    OrbidAppConfiguration configuration = QCoro::waitFor(m_ui->configuration().getConfiguration());
    configuration.boosters = {};
    m_ui->configuration().publish(configuration);
    QVERIFY(openInformation());
    QVERIFY(waitLoaded());
    QTRY_VERIFY(shown("noBoosters"));
    QQuickTest::qWaitForPolish(m_ui->window());
    const QQuickItem* section = m_ui->find("boostersSection");
    const QQuickItem* note = m_ui->find("noBoosters");
    const QRect box = section->mapRectToScene(QRectF(0, 0, section->width(), section->height())).toRect();
    const QRect band = note->mapRectToScene(QRectF(0, 0, note->width(), note->height())).toRect();
    const QImage picture = m_ui->grab();
    int left = picture.width();
    int right = -1;
    for (int y = band.top() + 2; y < band.bottom() - 2; ++y) {
        for (int x = box.left() + 4; x < box.right() - 4; ++x) {
            if (qGray(picture.pixel(x, y)) < 160) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    savePicture("information_no_boosters");
    QVERIFY2(right > left, "the note draws nothing");
    QVERIFY2(std::abs((left + right) / 2 - box.center().x()) <= 3,
             qPrintable(QStringLiteral("ink from %1 to %2 in a section from %3 to %4")
                            .arg(left).arg(right).arg(box.left()).arg(box.right())));
}

QTEST_MAIN(TestInformationScreen)
#include "tst_information_screen.moc"
