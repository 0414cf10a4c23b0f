// The VPP invitation check, the top bar's button and its popover, against a scripted server with the
// answers of the catalogue information.json, whose server lists (in this order) beta Org and Alpha
// Org (invitations), Zeta Retired and eta Retired (retired, one without a link), a registered entry
// without a link and an entry with another status (both dropped by the answer's reader).
#include "common/fake_server_api.h"
#include "common/ui_fixture.h"
#include "services/window/desktop_window_manager.h"
#include "widgets/navigation_utils.h"
#include "widgets/vpp/vpp_invitation_check.h"

#include <QCoro/QCoroTask>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>

using namespace kiosk;

// Runs the periodic invitation check against scripted answers and follows them into the held list,
// from which the button's badge and the popover are drawn. start() builds server, fixture, window
// manager and frame. makeCheck() then gives a check that stays idle until it is started or called
// directly, so a test can attach spies and change answers first. The check uses objects that
// cleanup() destroys, so each test keeps it in a local variable that ends before cleanup() runs.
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
    void start();
    // Without an argument the check has its regular period, for tests that look at a single check.
    // Tests about ticking pass kTick.
    std::unique_ptr<VppInvitationCheck> makeCheck(std::chrono::milliseconds interval = VppInvitationCheck::kInterval);
    // The list lives in the fixture's registry, so this is valid only after start().
    VppInvites& invites() { return m_ui->registry().vppInvites(); }
    // Counts requests when they are made, not when they are answered: one that is held back counts
    // as well.
    qsizetype requests() const { return m_api->calls(test::FakeServerApi::Operation::vppInvites); }
    bool shown(const QString& objectName);
    void savePicture(const QString& name);

    // Declared in the order of use: the fixture is built on the server and the window manager on
    // the fixture's window. Destruction runs the other way round.
    std::unique_ptr<test::FakeServerApi> m_api;
    std::unique_ptr<test::UiFixture> m_ui;
    std::unique_ptr<DesktopWindowManager> m_windowManager;
    QQuickItem* m_root = nullptr;
    // What the check is told when it asks whether the catalogue is empty. It decides whether a
    // failure is reported.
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

// Keeps the order of the list, so comparing the result checks the sorting as well as the content.
QStringList names(const QList<VppOrganization>& organizations) {
    QStringList list;
    for (const VppOrganization& organization : organizations)
        list << organization.organizationName;
    return list;
}

// The answer's model for Ada: the registered entries with a link, and the retired ones.
VppInvitesModel invitesOf(const QList<VppOrganization>& invitations, const QList<VppOrganization>& retired = {}) {
    return VppInvitesModel{QStringLiteral("Ada"), invitations, retired};
}

// The check's period in the tests that let it tick.
constexpr std::chrono::milliseconds kTick{30};

} // namespace

// Needed for the data column that holds whole answers. It stands at global scope with the
// qualified name because the macro specialises a Qt template.
Q_DECLARE_METATYPE(kiosk::VppInvitesModel)

void TestVppInvitations::start() {
    m_api = std::make_unique<test::FakeServerApi>();
    m_api->loadCatalogue(kFixture);
    m_ui = std::make_unique<test::UiFixture>(*m_api);
    // The check asks nothing while disconnected, so a missing connection is caught here and does
    // not show up later as a request that never came.
    QCOMPARE(m_ui->serverApi().connectionStatus(), ConnectionStatus::connected);
    m_windowManager = std::make_unique<DesktopWindowManager>(m_ui->window());
    m_root = m_ui->load(kFrame);
    QVERIFY(m_root);
    m_catalogueEmpty = false;
}

void TestVppInvitations::cleanup() {
    // Reverse of the order in start(): the window manager works on the fixture's window, and the
    // fixture on the server.
    m_windowManager.reset();
    m_ui.reset();
    m_api.reset();
    m_root = nullptr;
}

std::unique_ptr<VppInvitationCheck> TestVppInvitations::makeCheck(std::chrono::milliseconds interval) {
    // Both lambdas read the members at the time of the call. A test can therefore change
    // m_catalogueEmpty after the check was made, as failedCheck() does.
    return std::make_unique<VppInvitationCheck>(m_ui->serverApi(), invites(), [this] { return m_windowManager.get(); },
                                                [this] { return m_catalogueEmpty; }, interval);
}

bool TestVppInvitations::shown(const QString& objectName) {
    QQuickItem* item = m_ui->find(objectName);
    return item && item->isVisible() && item->width() > 0;
}

void TestVppInvitations::savePicture(const QString& name) {
    m_ui->saveScreenshot(name);
}

void TestVppInvitations::checkHoldsTheSortedLists() {
    start();
    // The first check is made even while the window is hidden.
    m_ui->window()->hide();
    // Attached before the check starts, so that its first update is counted.
    QSignalSpy changed(&invites(), &VppInvites::changed);
    auto check = makeCheck();
    check->start();
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(names(invites().current().invitations), QStringList({"Alpha Org", "beta Org"}));
    // Shows that case is ignored: by character codes "Z" comes before "e" and Zeta would be first.
    // The catalogue lists Zeta first, so an unsorted list fails too.
    QCOMPARE(names(invites().current().retired), QStringList({"eta Retired", "Zeta Retired"}));
    QCOMPARE(invites().current().invitations.first().inviteUrl, "https://vpp.example/alpha");
    QCOMPARE(invites().current().welcomeName, "Ada");
}

void TestVppInvitations::badgeOnlyWithInvitations_data() {
    QTest::addColumn<VppInvitesModel>("answer");
    QTest::addColumn<bool>("badge");

    QTest::newRow("an invitation") << invitesOf({{"Alpha Org", "https://vpp.example/alpha"}}) << true;
    // Retired entries fill the popover but are no reason for a badge.
    QTest::newRow("only retired") << invitesOf({}, {{"Zeta", "https://vpp.example/zeta"}}) << false;
    QTest::newRow("nothing") << invitesOf({}) << false;
}

void TestVppInvitations::badgeOnlyWithInvitations() {
    QFETCH(VppInvitesModel, answer);
    QFETCH(bool, badge);
    start();
    m_api->setVppInvites(answer);
    QVERIFY(!shown("vppBadge"));
    auto check = makeCheck();
    check->start();
    // Where no badge is expected, the next comparison would hold even before the check had asked.
    // Waiting for the request first gives it a meaning.
    QTRY_COMPARE(requests(), 1);
    QTRY_COMPARE(shown("vppBadge"), badge);
    // Lets events still queued be handled and compares again, so that a badge appearing late is
    // noticed.
    QCoreApplication::processEvents();
    QCOMPARE(shown("vppBadge"), badge);
}

void TestVppInvitations::popoverListsInvitationsThenRetired() {
    start();
    auto check = makeCheck();
    check->start();
    QTRY_COMPARE(invites().current().invitations.size(), 2);
    QTRY_VERIFY(shown("vppBadge"));

    QVERIFY(m_ui->click("vppUserDialogButton"));
    QTRY_VERIFY(shown("vppDialogCard"));
    QQuickItem* card = m_ui->find("vppDialogCard");
    // The point (width, 0) is the card's top right corner. It must lie 20 from the window's right
    // edge and 72 below its top.
    const QPointF corner = card->mapToScene(QPointF(card->width(), 0));
    QCOMPARE(corner, QPointF(m_ui->window()->width() - 20, 72));
    QCOMPARE(card->size(), QSizeF(390, 360));
    QVERIFY(shown("vppLicenceNotice"));
    QVERIFY(!shown("vppDialogEmpty"));

    const QStringList rows{"vppInvitation-Alpha Org", "vppInvitation-beta Org", "vppRetired-eta Retired",
                           "vppRetired-Zeta Retired"};
    // Below any position in the window, so the first row passes. Each later row must lie lower
    // than the one before, which proves the order on screen.
    qreal lastY = -1;
    for (const QString& row : rows) {
        QTRY_VERIFY2(shown(row), qPrintable(row));
        const qreal y = m_ui->find(row)->mapToScene(QPointF()).y();
        QVERIFY2(y > lastY, qPrintable(row));
        lastY = y;
    }
    // Uses find(), not shown(): rows for the dropped entries must not exist at all, not even
    // hidden.
    QVERIFY(!m_ui->find("vppInvitation-Gamma Without Link"));
    QVERIFY(!m_ui->find("vppRetired-Gamma Without Link"));
    QVERIFY(!m_ui->find("vppInvitation-Delta Associated"));
    savePicture("vpp_popover");

    // An invitation opens its link and the popover stays; a retired row does nothing.
    QVERIFY(m_ui->click("vppInvitation-beta Org"));
    QTRY_COMPARE(m_ui->openedUrls().opened, QStringList({"https://vpp.example/beta"}));
    QVERIFY(m_ui->click("vppRetired-Zeta Retired"));
    // Gives a link opened by mistake the chance to be recorded before the count is compared.
    QCoreApplication::processEvents();
    QCOMPARE(m_ui->openedUrls().opened.size(), 1);
    QVERIFY(shown("vppDialogCard"));

    // The popover follows the held list while it is open.
    VppInvitesModel more = invites().current();
    more.invitations.append(VppOrganization{"Omega Org", "https://vpp.example/omega"});
    // Changes the held list directly, without a request, so the new row can only come from the
    // popover's link to that list.
    invites().update(more);
    QTRY_VERIFY(shown("vppInvitation-Omega Org"));

    // A press beside the card closes it.
    QTest::mouseClick(m_ui->window(), Qt::LeftButton, {}, QPoint(100, 400));
    QTRY_VERIFY(!m_ui->find("vppDialogCard"));
    // The closed popover leaves nothing behind on the navigator, just the home page.
    QCOMPARE(Navigator::of(m_root).depth(), 1);
}

void TestVppInvitations::popoverWithoutEntries() {
    start();
    m_api->setVppInvites(invitesOf({}));
    // No check is made in this test, so the popover shows the empty list that is held from the
    // start.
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
    auto check = makeCheck(kTick);
    // Watches the check's own timer. Its timeouts prove that periods went by, which a request
    // count standing still could not show.
    QSignalSpy ticks(check->findChild<QTimer*>(), &QTimer::timeout);
    check->start();
    QTRY_COMPARE(requests(), 1);
    // Three of the check's periods: a hidden window that were checked would have been by the last.
    QTRY_VERIFY(ticks.count() >= 3);
    QCOMPARE(requests(), 1);
    m_ui->window()->show();
    // One request came from the start, so a second one shows that ticks ask again once the window
    // is visible.
    QTRY_VERIFY(requests() >= 2);
}

void TestVppInvitations::equalAnswerTellsNoListener() {
    start();
    QSignalSpy changed(&invites(), &VppInvites::changed);
    auto check = makeCheck(kTick);
    check->start();
    QTRY_VERIFY(requests() >= 4);
    // The first answer replaces the empty list and is the one change. The later answers equal the
    // held list and must not emit the signal.
    QCOMPARE(changed.count(), 1);
}

void TestVppInvitations::eachTickCancelsTheLastOne() {
    start();
    // With an empty catalogue a failed check would be reported. That gives the failure count at
    // the end its meaning: a cancelled request is not a failure.
    m_catalogueEmpty = true;
    m_api->hold(test::FakeServerApi::Operation::vppInvites);
    auto check = makeCheck(kTick);
    QSignalSpy failures(check.get(), &VppInvitationCheck::failedToFetchData);
    QSignalSpy changed(&invites(), &VppInvites::changed);
    check->start();
    // The first check has no token: it waits for its answer while the ticks go on.
    QTRY_VERIFY(requests() >= 3);
    QCOMPARE(changed.count(), 0);
    // Answers what is waiting and holds again at once. No event loop runs in between, so no tick
    // can slip a request through unheld.
    m_api->release(test::FakeServerApi::Operation::vppInvites);
    m_api->hold(test::FakeServerApi::Operation::vppInvites);
    // Several requests were waiting, but only the first check's answer changes the list. Those of
    // the ticks had been cancelled, except for the latest at most.
    QCOMPARE(changed.count(), 1);
    const VppInvitesModel other{"Ada", {{"Other Org", "https://vpp.example/other"}}, {}};
    // A marker that differs from the server's answer. If the answer to a later tick got through,
    // it would overwrite this list.
    invites().update(other);
    // The ticks' requests are each cancelled by the next tick before their answer.
    const qsizetype before = requests();
    QTRY_VERIFY(requests() >= before + 4);
    QCOMPARE(invites().current(), other);
    QCOMPARE(failures.count(), 0);
}

namespace {

enum class Failure { serverError, badAnswer, locked };

} // namespace

Q_DECLARE_METATYPE(Failure)

void TestVppInvitations::failedCheck_data() {
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<bool>("catalogueEmpty");
    QTest::addColumn<int>("failures");

    // In these rows a failure is reported when the catalogue is empty and the failure is not the
    // locked device. With filesets listed, the same server error stays silent.
    QTest::newRow("server error, empty catalogue") << Failure::serverError << true << 1;
    QTest::newRow("server error, filesets listed") << Failure::serverError << false << 0;
    QTest::newRow("bad answer, empty catalogue") << Failure::badAnswer << true << 1;
    QTest::newRow("locked, empty catalogue") << Failure::locked << true << 0;
}

void TestVppInvitations::failedCheck() {
    QFETCH(Failure, failure);
    QFETCH(bool, catalogueEmpty);
    QFETCH(int, failures);
    start();
    auto check = makeCheck();
    QSignalSpy failed(check.get(), &VppInvitationCheck::failedToFetchData);
    // Calls the check directly and waits for its end, so no timer is involved. This good run fills
    // the list that the failure must leave alone.
    QCoro::waitFor(check->_checkForVppInvitations(true));
    const VppInvitesModel held = invites().current();
    QCOMPARE(held.invitations.size(), 2);

    // Set after the good run and read by the check when the failure happens.
    m_catalogueEmpty = catalogueEmpty;
    using Operation = test::FakeServerApi::Operation;
    switch (failure) {
    case Failure::serverError:
        m_api->failNext(Operation::vppInvites, ServerApiException(QStringLiteral("500")));
        break;
    case Failure::badAnswer:
        m_api->failNext(Operation::vppInvites, ServerApiBadFormatException());
        break;
    case Failure::locked:
        m_api->failNext(Operation::vppInvites, ServerApiDeviceLockedException());
        break;
    }
    QCoro::waitFor(check->_checkForVppInvitations(true));
    // Can be compared at once, because waitFor() returns after the whole check has finished.
    QCOMPARE(failed.count(), failures);
    // The badge and the popover keep the last known list.
    QCOMPARE(invites().current(), held);
}

void TestVppInvitations::noCheckWithoutConnectionOrEnrolment_data() {
    QTest::addColumn<bool>("enrolled");
    QTest::addColumn<bool>("daemonConnected");
    QTest::addColumn<bool>("linkUp");
    // Each row breaks one of the three conditions and keeps the other two, so each is shown to be
    // enough to prevent the request.
    QTest::newRow("not enrolled") << false << true << true;
    QTest::newRow("daemon without its server") << true << false << true;
    QTest::newRow("our link to the daemon down") << true << true << false;
}

void TestVppInvitations::noCheckWithoutConnectionOrEnrolment() {
    QFETCH(bool, enrolled);
    QFETCH(bool, daemonConnected);
    QFETCH(bool, linkUp);
    start();
    m_api->changeControllerState([&](ControllerState& state) {
        state.enrolled = enrolled;
        state.connected = daemonConnected;
    });
    m_api->setLinkUp(linkUp);
    auto check = makeCheck();
    QCoro::waitFor(check->_checkForVppInvitations(true));
    // The check must stop before it asks, not ask and fail. The held list is then still the one it
    // started with.
    QCOMPARE(requests(), 0);
    QCOMPARE(invites().current(), emptyVppInvites());
}

QTEST_MAIN(TestVppInvitations)
#include "tst_vpp_invitations.moc"
