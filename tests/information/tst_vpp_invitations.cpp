// The VPP invitation check, the top bar's button and its popover, against the daemon simulator
// with the catalogue information.json, whose server lists (in this order) beta Org and Alpha Org
// (invitations), Zeta Retired and eta Retired (retired, one without a link), a registered entry
// without a link and an entry with another status (both dropped).
#include "catalogue_variant.h"
#include "common/sim_process.h"
#include "common/ui_fixture.h"
#include "services/window/desktop_window_manager.h"
#include "widgets/navigation_utils.h"
#include "widgets/vpp/vpp_invitation_check.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

using namespace kiosk;

class TestVppInvitations : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void checkHoldsTheSortedLists();
    void badgeOnlyWithInvitations_data();
    void badgeOnlyWithInvitations();
    void popoverListsInvitationsThenRetired();
    void popoverWithoutEntries();

    void hiddenWindowIsCheckedOnlyAtTheStart();
    void equalAnswerTellsNoListener();
    void eachTickCancelsTheLastOne();
    void failedCheck_data();
    void failedCheck();
    void noCheckWithoutConnectionOrEnrolment_data();
    void noCheckWithoutConnectionOrEnrolment();

private:
    void start(const QString& catalogue = {});
    std::unique_ptr<VppInvitationCheck> makeCheck(std::chrono::milliseconds interval = VppInvitationCheck::kInterval);
    VppInvites& invites() { return m_ui->registry().vppInvites(); }
    int requests();
    bool shown(const QString& objectName);
    void savePicture(const QString& name);

    QTemporaryDir m_dir;
    std::unique_ptr<test::SimProcess> m_sim;
    std::unique_ptr<test::UiFixture> m_ui;
    std::unique_ptr<DesktopWindowManager> m_windowManager;
    QQuickItem* m_root = nullptr;
    bool m_catalogueEmpty = false;
};

namespace {

// A stand-in home page with the button at the right end of a top bar.
const QByteArray kFrame = R"(
Item {
    NavigatorHost {
        anchors.fill: parent
        homePage: Rectangle {
            color: Theme.screenBackground
            VppUserDialogButton { x: parent.width - width - 24; y: 24 }
        }
    }
})";

const QString kFixture = qEnvironmentVariable("INFORMATION_CATALOGUE");

QStringList names(const QList<VppOrganization>& organizations) {
    QStringList list;
    for (const VppOrganization& organization : organizations)
        list << organization.organizationName;
    return list;
}

std::function<void(QJsonObject&)> withUsers(const QJsonArray& users) {
    return test::withManagementAnswer("usersToInvite", QJsonObject{{"welcome_name", "Ada"}, {"users", users}});
}

} // namespace

void TestVppInvitations::start(const QString& catalogue) {
    m_sim = std::make_unique<test::SimProcess>(test::UiFixture::simArguments(catalogue.isEmpty() ? kFixture : catalogue));
    QVERIFY(m_sim->started());
    m_ui = std::make_unique<test::UiFixture>(m_sim.get());
    QVERIFY(m_ui->waitForState());
    QTRY_COMPARE(m_ui->api().connectionStatus(), ConnectionStatus::connected);
    m_windowManager = std::make_unique<DesktopWindowManager>(m_ui->window());
    m_root = m_ui->load(kFrame);
    QVERIFY(m_root);
    m_catalogueEmpty = false;
}

void TestVppInvitations::cleanup() {
    m_windowManager.reset();
    m_ui.reset();
    m_sim.reset();
    m_root = nullptr;
}

std::unique_ptr<VppInvitationCheck> TestVppInvitations::makeCheck(std::chrono::milliseconds interval) {
    return std::make_unique<VppInvitationCheck>(m_ui->api(), invites(), [this] { return m_windowManager.get(); },
                                                [this] { return m_catalogueEmpty; }, interval);
}

int TestVppInvitations::requests() {
    return int(m_sim->output().split('\n').filter("/users-to-invite").size());
}

bool TestVppInvitations::shown(const QString& objectName) {
    QQuickItem* item = m_ui->find(objectName);
    return item && item->isVisible() && item->width() > 0;
}

void TestVppInvitations::savePicture(const QString& name) {
    const QString directory = qEnvironmentVariable("INFORMATION_PICTURES");
    if (!directory.isEmpty())
        m_ui->grab().save(directory + "/" + name + ".png");
}

void TestVppInvitations::checkHoldsTheSortedLists() {
    start();
    // The first check is made even while the window is hidden.
    m_ui->window()->hide();
    QSignalSpy changed(&invites(), &VppInvites::changed);
    auto check = makeCheck();
    check->start();
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 5000);
    QCOMPARE(names(invites().current().invitations), QStringList({"Alpha Org", "beta Org"}));
    QCOMPARE(names(invites().current().retired), QStringList({"eta Retired", "Zeta Retired"}));
    QCOMPARE(invites().current().invitations.first().inviteUrl, "https://vpp.example/alpha");
    QCOMPARE(invites().current().welcomeName, "Ada");
}

void TestVppInvitations::badgeOnlyWithInvitations_data() {
    QTest::addColumn<QJsonArray>("users");
    QTest::addColumn<bool>("badge");

    QTest::newRow("an invitation") << QJsonArray{QJsonObject{
        {"organization_name", "Alpha Org"}, {"invite_url", "https://vpp.example/alpha"}, {"status", "Registered"}}}
                                   << true;
    QTest::newRow("only retired") << QJsonArray{QJsonObject{
        {"organization_name", "Zeta"}, {"invite_url", "https://vpp.example/zeta"}, {"status", "Retired"}}}
                                  << false;
    QTest::newRow("registered without a link") << QJsonArray{QJsonObject{
        {"organization_name", "Gamma"}, {"invite_url", ""}, {"status", "Registered"}}}
                                               << false;
}

void TestVppInvitations::badgeOnlyWithInvitations() {
    QFETCH(QJsonArray, users);
    QFETCH(bool, badge);
    start(test::catalogueVariant(m_dir, kFixture, withUsers(users)));
    QVERIFY(!shown("vppBadge"));
    auto check = makeCheck();
    check->start();
    QTRY_COMPARE_WITH_TIMEOUT(requests(), 1, 5000);
    QTRY_COMPARE(shown("vppBadge"), badge);
    QTest::qWait(200);
    QCOMPARE(shown("vppBadge"), badge);
}

void TestVppInvitations::popoverListsInvitationsThenRetired() {
    start();
    auto check = makeCheck();
    check->start();
    QTRY_COMPARE_WITH_TIMEOUT(invites().current().invitations.size(), 2, 5000);
    QTRY_VERIFY(shown("vppBadge"));

    QVERIFY(m_ui->click("vppUserDialogButton"));
    QTRY_VERIFY(shown("vppDialogCard"));
    QQuickItem* card = m_ui->find("vppDialogCard");
    const QPointF corner = card->mapToScene(QPointF(card->width(), 0));
    QCOMPARE(corner, QPointF(m_ui->window()->width() - 20, 72));
    QCOMPARE(card->size(), QSizeF(390, 360));
    QVERIFY(shown("vppLicenceNotice"));
    QVERIFY(!shown("vppDialogEmpty"));

    const QStringList rows{"vppInvitation-Alpha Org", "vppInvitation-beta Org", "vppRetired-eta Retired",
                           "vppRetired-Zeta Retired"};
    qreal lastY = -1;
    for (const QString& row : rows) {
        QTRY_VERIFY2(shown(row), qPrintable(row));
        const qreal y = m_ui->find(row)->mapToScene(QPointF()).y();
        QVERIFY2(y > lastY, qPrintable(row));
        lastY = y;
    }
    QVERIFY(!m_ui->find("vppInvitation-Gamma Without Link"));
    QVERIFY(!m_ui->find("vppRetired-Gamma Without Link"));
    QVERIFY(!m_ui->find("vppInvitation-Delta Associated"));
    savePicture("vpp_popover");

    // An invitation opens its link and the popover stays; a retired row does nothing.
    QVERIFY(m_ui->click("vppInvitation-beta Org"));
    QTRY_COMPARE(m_ui->openedUrls().opened, QStringList({"https://vpp.example/beta"}));
    QVERIFY(m_ui->click("vppRetired-Zeta Retired"));
    QTest::qWait(200);
    QCOMPARE(m_ui->openedUrls().opened.size(), 1);
    QVERIFY(shown("vppDialogCard"));

    // The popover follows the held list while it is open.
    VppInvitesModel more = invites().current();
    more.invitations.append(VppOrganization{"Omega Org", "https://vpp.example/omega"});
    invites().update(more);
    QTRY_VERIFY(shown("vppInvitation-Omega Org"));

    // A press beside the card closes it.
    QTest::mouseClick(m_ui->window(), Qt::LeftButton, {}, QPoint(100, 400));
    QTRY_VERIFY(!m_ui->find("vppDialogCard"));
    QCOMPARE(Navigator::of(m_root).depth(), 1);
}

void TestVppInvitations::popoverWithoutEntries() {
    start(test::catalogueVariant(m_dir, kFixture, withUsers({})));
    QVERIFY(m_ui->click("vppUserDialogButton"));
    QTRY_VERIFY(shown("vppDialogEmpty"));
    QVERIFY(shown("noVppInvitationsIcon"));
    QVERIFY(!shown("vppLicenceNotice"));
    QVERIFY(!shown("vppList"));
    savePicture("vpp_popover_empty");
    QVERIFY(m_ui->click("vppDialogClose"));
    QTRY_VERIFY(!m_ui->find("vppDialogCard"));
}

void TestVppInvitations::hiddenWindowIsCheckedOnlyAtTheStart() {
    start();
    m_ui->window()->hide();
    auto check = makeCheck(std::chrono::milliseconds(300));
    check->start();
    QTRY_COMPARE_WITH_TIMEOUT(requests(), 1, 5000);
    QTest::qWait(1500);
    QCOMPARE(requests(), 1);
    m_ui->window()->show();
    QTRY_VERIFY_WITH_TIMEOUT(requests() >= 2, 5000);
}

void TestVppInvitations::equalAnswerTellsNoListener() {
    start();
    QSignalSpy changed(&invites(), &VppInvites::changed);
    auto check = makeCheck(std::chrono::milliseconds(300));
    check->start();
    QTRY_VERIFY_WITH_TIMEOUT(requests() >= 4, 8000);
    QCOMPARE(changed.count(), 1);
}

void TestVppInvitations::eachTickCancelsTheLastOne() {
    start();
    m_catalogueEmpty = true;
    QCOMPARE(m_sim->command("web users-to-invite slow 1500"), "ok");
    auto check = makeCheck(std::chrono::milliseconds(300));
    QSignalSpy failures(check.get(), &VppInvitationCheck::failedToFetchData);
    QSignalSpy changed(&invites(), &VppInvites::changed);
    check->start();
    // The first check has no token and gets its answer after 1.5 s.
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 5000);
    const VppInvitesModel other{"Ada", {{"Other Org", "https://vpp.example/other"}}, {}};
    invites().update(other);
    // The ticks' requests, 300 ms apart, are each cancelled by the next tick before their answer.
    const int before = requests();
    QTest::qWait(2500);
    QVERIFY(requests() >= before + 4);
    QCOMPARE(invites().current(), other);
    QCOMPARE(failures.count(), 0);
}

void TestVppInvitations::failedCheck_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("catalogueEmpty");
    QTest::addColumn<int>("failures");

    QTest::newRow("server error, empty catalogue") << "error" << true << 1;
    QTest::newRow("server error, filesets listed") << "error" << false << 0;
    QTest::newRow("bad answer, empty catalogue") << "malformed" << true << 1;
    QTest::newRow("locked, empty catalogue") << "locked" << true << 0;
}

void TestVppInvitations::failedCheck() {
    QFETCH(QString, mode);
    QFETCH(bool, catalogueEmpty);
    QFETCH(int, failures);
    start();
    auto check = makeCheck();
    QSignalSpy failed(check.get(), &VppInvitationCheck::failedToFetchData);
    QCoro::waitFor(check->_checkForVppInvitations(true));
    const VppInvitesModel held = invites().current();
    QCOMPARE(held.invitations.size(), 2);

    m_catalogueEmpty = catalogueEmpty;
    QCOMPARE(m_sim->command("web users-to-invite " + mode), "ok");
    QCoro::waitFor(check->_checkForVppInvitations(true));
    QCOMPARE(failed.count(), failures);
    // The badge and the popover keep the last known list.
    QCOMPARE(invites().current(), held);
}

void TestVppInvitations::noCheckWithoutConnectionOrEnrolment_data() {
    QTest::addColumn<QStringList>("commands");
    QTest::newRow("not enrolled") << QStringList{"enrolled off"};
    QTest::newRow("daemon without its server") << QStringList{"connected off"};
    QTest::newRow("our link to the daemon down") << QStringList{"listen off", "drop"};
}

void TestVppInvitations::noCheckWithoutConnectionOrEnrolment() {
    QFETCH(QStringList, commands);
    start();
    for (const QString& command : commands)
        QCOMPARE(m_sim->command(command), "ok");
    QTRY_VERIFY(m_ui->api().connectionStatus() != ConnectionStatus::connected
                || !m_ui->api().controllerState()->enrolled.value_or(false));
    auto check = makeCheck();
    QCoro::waitFor(check->_checkForVppInvitations(true));
    QTest::qWait(300);
    QCOMPARE(requests(), 0);
    QCOMPARE(invites().current(), emptyVppInvites());
}

QTEST_MAIN(TestVppInvitations)
#include "tst_vpp_invitations.moc"
