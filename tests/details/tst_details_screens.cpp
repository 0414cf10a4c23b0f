// The details screen, the fileset actions, the failure dialogs and the notices on an offscreen window,
// against a scripted server with the answers of a small catalogue (details_catalogue.json); the test
// plays the daemon that runs the requests:
//   501 Notepad Plus   not installed, 1001 plain characters, every fact, soft restart
//   502 Terminal Pro   installed, HTML description with a web and a relative link, hard restart
//   503 Pages          VPP with a store address, exactly 1000 plain characters
//   504 Only Version   failed installation, only a version
//   505 Keynote        VPP without a store address
//   506 Fatal App      not installed, for scripted failures
#include "common/fake_server_api.h"
#include "models/fileset_status_report.h"
#include "common/ui_fixture.h"
#include "screens/desktop_fileset_details/desktop_fileset_details_state.h"
#include "screens/fileset_details/fileset_actions_state.h"
#include "screens/fileset_details/report_fileset_status.h"
#include "widgets/navigation_utils.h"
#include "widgets/snack_bar.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

using namespace kiosk;

// Lets the enum travel in a QVariant, which is how a QTest data column stores it. It must stand
// before the first addColumn or QFETCH of this type.
Q_DECLARE_METATYPE(kiosk::KioskFilesetStatus)

class TestDetailsScreens : public QObject {
    Q_OBJECT

private slots:
    // Runs before each data row, not once per test function, so no row sees the requests or
    // statuses of the one before it.
    void init();
    void cleanup();

    void showsTheFileset_data();
    void showsTheFileset();
    void longDescriptionFoldsAndUnfolds();
    void descriptionOfExactlyTheLimitIsShownInFull();
    void descriptionLinksOpenOnlyWebAddresses();

    void installRunsToItsEnd();
    void uninstallAsksFirst_data();
    void uninstallAsksFirst();
    void reinstallButtonSendsTheRequest();
    void goToAppStoreOpensTheStore();
    void splitButtonFitsItsLabel_data();
    void splitButtonFitsItsLabel();

    void pressWhileDisconnectedOpensTheConnectionDialog_data();
    void pressWhileDisconnectedOpensTheConnectionDialog();
    void confirmationStaysUnderTheConnectionDialog();

    void failedInstallationOpensItsDialog_data();
    void failedInstallationOpensItsDialog();
    void stackedFailureDialogsDoNotDarkenTwice();

    void leavesForTheHomeScreen_data();
    void leavesForTheHomeScreen();

    void lockedDeviceContent_data();
    void lockedDeviceContent();
    void failedToLoadDataDropsTheServerLinesWhenOurLinkIsDown();

private:
    // Returns the details screen, or null when it has not finished loading within five seconds.
    // Callers wrap the call in QVERIFY, since the lines after it use the screen.
    QQuickItem* openDetails(qint64 id);
    // Null as long as no details screen exists. The tests ask for it again at each use instead of
    // keeping the pointer across a page change.
    DesktopFilesetDetailsState* detailsState();
    FilesetActionsState* actionsState(qint64 id);
    // Gives a marker such as "<no detailsTitle>" for a missing object, so a failed comparison
    // tells a missing label from an empty one.
    QString text(const QString& objectName);
    QString actionText(qint64 id);
    QList<QObject*> findAll(const QString& objectName);
    bool shown(const QString& objectName);
    void savePicture(const QString& name);
    // How often the daemon was sent this request ("install 501").
    qsizetype sent(const QString& request) const { return m_api->requests.count(request); }

    // The fixture is built from *m_api, so it is declared after it. Members are destroyed in
    // reverse order, and cleanup() follows the same order by hand.
    std::unique_ptr<test::FakeServerApi> m_api;
    std::unique_ptr<test::UiFixture> m_ui;
    // Not owned. It points into the scene that m_ui loaded, so it must be cleared together with
    // the fixture.
    QQuickItem* m_root = nullptr;
    // Texts of the notices shown since init(), in order and with repeats. The repeats let a test
    // check that a notice came only once.
    QStringList m_snackBars;
};

namespace {

// A navigator host with a stand-in home page, so the screens are tested without the home screen.
const QByteArray kFrame = R"(
Item {
    NavigatorHost {
        anchors.fill: parent
        homePage: Rectangle { objectName: "testHome"; color: "white" }
    }
})";

// The popup that draws the dialog whose content has this objectName.
QObject* popupOf(QObject* content) {
    // Climbs QObject parents, starting with the content itself, and not the visual parent items. A
    // popup is a QObject but no QQuickItem, so childItems() and parentItem() never meet it.
    for (QObject* object = content; object; object = object->parent()) {
        // The class is matched by name because QQuickPopup is declared only in Qt's private
        // headers. The check for "dim" makes sure that the property the caller reads exists.
        if (object->metaObject()->indexOfProperty("dim") >= 0 && object->inherits("QQuickPopup"))
            return object;
    }
    return nullptr;
}

} // namespace

// Builds the server first, then the fixture on top of it, then the scene, and only then the notice
// recorder, which needs the root item to find its messenger.
void TestDetailsScreens::init() {
    m_api = std::make_unique<test::FakeServerApi>();
    // The path comes from the environment, so the test has to be started with DETAILS_CATALOGUE
    // set to the catalogue file.
    m_api->loadCatalogue(qEnvironmentVariable("DETAILS_CATALOGUE"));
    m_ui = std::make_unique<test::UiFixture>(*m_api);
    m_root = m_ui->load(kFrame);
    // A failed check in init() makes QTest skip the test function for this row, so the tests may
    // use m_root without checking it.
    QVERIFY(m_root);
    // QTest runs every row on the same test object, so members keep their values from row to row
    // unless they are reset.
    m_snackBars.clear();
    SnackBarMessenger& messenger = SnackBarMessenger::of(m_root);
    // Short display times keep the tests quick when several notices follow each other: the QTRY
    // checks wait five seconds by default, far longer than 50 ms.
    messenger.setDuration(SnackBarType::success, std::chrono::milliseconds(50));
    messenger.setDuration(SnackBarType::error, std::chrono::milliseconds(50));
    // Records notices as they come up, because one that lasts 50 ms could be gone before a test
    // looks for it. The showing() check skips changes that leave no notice on display.
    connect(&messenger, &SnackBarMessenger::currentChanged, this, [this, &messenger] {
        if (messenger.showing())
            m_snackBars << messenger.text();
    });
}

void TestDetailsScreens::cleanup() {
    // The window goes before the server it was built on. The reverse order would leave the screens
    // for a moment without their server.
    m_ui.reset();
    m_api.reset();
    m_root = nullptr;
}

QQuickItem* TestDetailsScreens::openDetails(qint64 id) {
    // The page loads while the event loop runs, so the wait below asks for the state afresh on
    // each pass: at first there may be none, and detailsState() then returns null.
    HomeScreenUtils::pushDetailPage(m_root, id);
    // Loaded, and the page transition over: the home page behind it is hidden.
    if (!QTest::qWaitFor([this] { return detailsState() && !detailsState()->isLoading() && !shown("testHome"); },
                         5000))
        return nullptr;
    return m_ui->find("filesetDetailsScreen");
}

DesktopFilesetDetailsState* TestDetailsScreens::detailsState() {
    // findChild searches the QObject children recursively by type, so the state object needs no
    // objectName and may sit at any depth below the screen.
    QQuickItem* screen = m_ui->find("filesetDetailsScreen");
    return screen ? screen->findChild<DesktopFilesetDetailsState*>() : nullptr;
}

FilesetActionsState* TestDetailsScreens::actionsState(qint64 id) {
    // The actions widget carries the fileset's id in its name, for example "action-501", so a test
    // reaches the buttons of exactly one fileset.
    QQuickItem* actions = m_ui->find("action-" + QString::number(id));
    return actions ? actions->findChild<FilesetActionsState*>() : nullptr;
}

QString TestDetailsScreens::actionText(qint64 id) {
    FilesetActionsState* state = actionsState(id);
    return state ? state->text() : QString();
}

// Collects every object with the name, where m_ui->find() gives a single item. This is needed when
// two dialogs of the same kind are open at once.
QList<QObject*> TestDetailsScreens::findAll(const QString& objectName) {
    QList<QObject*> found;
    // Breadth-first walk from the window's content item, with the queue holding the objects still
    // to visit.
    QList<QObject*> queue{m_ui->window()->contentItem()};
    QSet<QObject*> seen;
    while (!queue.isEmpty()) {
        QObject* object = queue.takeFirst();
        // An item can be both a visual child and a QObject child, so the walk can reach it twice.
        // Without this check it would be counted twice, and two open dialogs could look like four.
        if (seen.contains(object))
            continue;
        seen.insert(object);
        if (object->objectName() == objectName)
            found << object;
        // Visual children are followed as well as QObject children, because an item can be shown
        // inside one object while another one owns it.
        if (auto* item = qobject_cast<QQuickItem*>(object))
            for (QQuickItem* child : item->childItems())
                queue << child;
        queue << object->children();
    }
    return found;
}

QString TestDetailsScreens::text(const QString& objectName) {
    QObject* object = m_ui->findObject(objectName);
    return object ? object->property("text").toString() : QStringLiteral("<no %1>").arg(objectName);
}

bool TestDetailsScreens::shown(const QString& objectName) {
    // isVisible() is false as soon as one ancestor is hidden, and a missing item counts as not
    // shown too. Where a test must know that an item is really gone, it checks find() for null
    // instead.
    QQuickItem* item = m_ui->find(objectName);
    return item && item->isVisible();
}

void TestDetailsScreens::savePicture(const QString& name) {
    m_ui->saveScreenshot(name);
}

// Each row states the whole page. An empty string or list means that the part must be hidden, not
// merely empty.
void TestDetailsScreens::showsTheFileset_data() {
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("publisher");
    QTest::addColumn<QString>("restart"); // "" for no notice
    QTest::addColumn<QString>("status");  // "" for no status box
    QTest::addColumn<QStringList>("facts");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("reinstall");
    QTest::addColumn<bool>("appStore");

    QTest::newRow("not installed, every fact")
        << qint64(501) << "Notepad Plus" << "Notepad Team" << "This installation requires a restart of the device"
        << "" << QStringList{"Updated", "14 May 2024", "Version", "8.6.2", "Size", "4.5 MB"} << "Install" << false
        << false;
    // Only this fileset and the failed one below expect the reinstall button. The failed one has
    // it although its main action is still "Install".
    QTest::newRow("installed") << qint64(502) << "Terminal Pro" << "Shell Works"
                               << "Device will restart during installation" << "Installed" << QStringList{}
                               << "Uninstall" << true << false;
    QTest::newRow("VPP with a store address") << qint64(503) << "Pages" << "" << "" << "" << QStringList{}
                                              << "Install" << false << true;
    // The only fact is the version, so the information box must appear with a single entry and no
    // blank ones for the date and the size.
    QTest::newRow("failed, only a version") << qint64(504) << "Only Version" << "" << "" << "Installation failed"
                                            << QStringList{"Version", "1.0"} << "Install" << true << false;
    QTest::newRow("VPP without a store address") << qint64(505) << "Keynote" << "" << "" << "" << QStringList{}
                                                 << "Install" << false << false;
}

void TestDetailsScreens::showsTheFileset() {
    QFETCH(qint64, id);
    QFETCH(QString, title);
    QFETCH(QString, publisher);
    QFETCH(QString, restart);
    QFETCH(QString, status);
    QFETCH(QStringList, facts);
    QFETCH(QString, action);
    QFETCH(bool, reinstall);
    QFETCH(bool, appStore);

    QVERIFY(openDetails(id));
    QCOMPARE(text("detailsTitle"), title);
    // Visibility is compared in both directions, so a publisher line that shows without a
    // publisher fails as well as one that is missing.
    QCOMPARE(shown("detailsPublisher"), !publisher.isEmpty());
    if (!publisher.isEmpty())
        QCOMPARE(text("detailsPublisher"), publisher);
    QCOMPARE(shown("rebootNotice"), !restart.isEmpty());
    if (!restart.isEmpty())
        QCOMPARE(text("rebootNoticeText"), restart);
    QCOMPARE(shown("filesetStatusWidget"), !status.isEmpty());
    if (!status.isEmpty())
        QCOMPARE(text("filesetStatusText"), status);

    QCOMPARE(shown("filesetInformation"), !facts.isEmpty());
    // Flattens the entries into label, value, label, value. For 501 the items 0 to 2 give six
    // strings, which also checks their order.
    QStringList shownFacts;
    // Items are numbered from 0 without gaps. The loop ends at the first number not found, so for
    // a fileset without facts it does not run at all.
    for (int i = 0; QQuickItem* item = m_ui->find("informationItem" + QString::number(i)); ++i) {
        const auto labels = item->findChildren<QQuickItem*>("informationLabel");
        const auto values = item->findChildren<QQuickItem*>("informationValue");
        // Exactly one label and one value per item, checked before first() is called, which must
        // not be used on an empty list.
        QCOMPARE(labels.size(), 1);
        QCOMPARE(values.size(), 1);
        shownFacts << labels.first()->property("text").toString() << values.first()->property("text").toString();
        QVERIFY(item->width() <= 175);
    }
    QCOMPARE(shownFacts, facts);

    QCOMPARE(actionText(id), action);
    QCOMPARE(shown("reinstallButton"), reinstall);
    QCOMPARE(shown("goToAppStoreButton"), appStore);
    savePicture(QStringLiteral("details-%1").arg(id));
}

void TestDetailsScreens::longDescriptionFoldsAndUnfolds() {
    // This description has 1001 characters, the shortest length that is folded. The 1000
    // characters of 503 are still shown in full.
    QVERIFY(openDetails(501));
    auto* folded = m_ui->find("descriptionFolded");
    QVERIFY(shown("descriptionFolded"));
    QCOMPARE(folded->property("maximumLineCount").toInt(), 6);
    QVERIFY(folded->property("lineCount").toInt() <= 6);
    QCOMPARE(text("readMoreButton"), QString("Read More"));

    QVERIFY(m_ui->click("readMoreButton"));
    QTRY_VERIFY(shown("descriptionFull") && !shown("descriptionFolded"));
    QCOMPARE(text("readMoreButton"), QString("Read Less"));
    // Unfolding must bring the complete text, with all 1001 characters and no ellipsis or added
    // markup.
    QCOMPARE(text("descriptionFull").size(), 1001);
    savePicture("details-501-expanded");

    QVERIFY(m_ui->click("readMoreButton"));
    QTRY_VERIFY(shown("descriptionFolded") && !shown("descriptionFull"));

    // A daemon report reloads the fileset in place: the description stays unfolded, the page never
    // shows its loading state, and a fileset that shows the same is not redrawn.
    QVERIFY(m_ui->click("readMoreButton"));
    QTRY_VERIFY(detailsState()->isExpanded());
    // The spies are made after the description was unfolded, so they count only what the reload
    // below causes.
    QSignalSpy loading(detailsState(), &DesktopFilesetDetailsState::loadingChanged);
    QSignalSpy redrawn(detailsState(), &DesktopFilesetDetailsState::detailsChanged);
    // The change is empty on purpose: the report itself starts the reload, and the data that comes
    // back is the same.
    m_api->changeControllerState([](ControllerState&) {});
    // One signal and not two: a reload in place reports only its end. A start signal would mean
    // that the page had switched to its loading state.
    QTRY_COMPARE(loading.count(), 1); // the reload's end
    QVERIFY(!detailsState()->isLoading());
    QVERIFY(redrawn.isEmpty());
    QVERIFY(detailsState()->isExpanded());
    QTRY_VERIFY(shown("descriptionFull") && !shown("descriptionFolded"));

    // A status change redraws the status row.
    m_api->setFilesetStatus(501, KioskFilesetStatus::installed);
    // Here the reload brings a different status, so the page must change, while the description
    // still stays unfolded.
    QTRY_COMPARE(text("filesetStatusText"), QString("Installed"));
    QVERIFY(detailsState()->isExpanded());
}

void TestDetailsScreens::descriptionOfExactlyTheLimitIsShownInFull() {
    QVERIFY(openDetails(503));
    QVERIFY(shown("descriptionFull"));
    QVERIFY(!shown("descriptionFolded"));
    // With the whole text in view there is nothing to unfold, so the button must be hidden too.
    QVERIFY(!shown("readMoreButton"));
    QCOMPARE(m_ui->find("descriptionFull")->property("textFormat").toInt(), int(Qt::PlainText));
}

void TestDetailsScreens::descriptionLinksOpenOnlyWebAddresses() {
    QVERIFY(openDetails(502));
    QQuickItem* full = m_ui->find("descriptionFull");
    QVERIFY(full->isVisible());
    QCOMPARE(full->property("textFormat").toInt(), int(Qt::RichText));
    const QString html = full->property("text").toString();
    QVERIFY(html.contains("<span style=\"color:#1F1F1F;\">power users</span>"));
    QVERIFY(!html.contains("<br />"));

    // Emits the label's signal directly, so the test need not know where the link is drawn. The
    // relative link goes first: if it were opened, it would stand in the list before the web
    // address and the comparison would fail.
    QMetaObject::invokeMethod(full, "linkActivated", Q_ARG(QString, "docs/local.html"));
    QMetaObject::invokeMethod(full, "linkActivated", Q_ARG(QString, "https://example.com/terminal/guide"));
    QTRY_COMPARE(m_ui->openedUrls().opened, QStringList{"https://example.com/terminal/guide"});
    savePicture("details-502");
}

void TestDetailsScreens::installRunsToItsEnd() {
    QVERIFY(openDetails(501));
    QVERIFY(m_ui->click("action-501"));
    QTRY_COMPARE(actionText(501), QString("Requested"));
    // The button is disabled while the request is pending, so a second press cannot send another
    // one.
    QVERIFY(!actionsState(501)->enabled());
    QVERIFY(m_snackBars.contains("Installation successfully requested"));
    // Counts exact request strings, so a request for another fileset or another operation would
    // not be mistaken for this one.
    QCOMPARE(sent("install 501"), 1);
    savePicture("details-501-requested");

    // The daemon reports it installed.
    m_api->setFilesetStatus(501, KioskFilesetStatus::installed);
    // The button changes only after the page has reloaded the new status, hence the wait.
    QTRY_COMPARE(actionText(501), QString("Uninstall"));
    QTRY_VERIFY(m_snackBars.contains("Notepad Plus successfully installed"));
    // Later reloads see the same installed status, and they must not announce it again.
    QCOMPARE(m_snackBars.count("Notepad Plus successfully installed"), 1);
    QCOMPARE(text("filesetStatusText"), QString("Installed"));
}

void TestDetailsScreens::uninstallAsksFirst_data() {
    QTest::addColumn<QString>("answer");
    QTest::newRow("cancel") << "cancel";
    QTest::newRow("press beside the dialog") << "outside";
    QTest::newRow("confirm") << "confirm";
}

// Runs one dialog with three answers. Only "confirm" may lead to a request; the other two must
// leave the fileset as it was.
void TestDetailsScreens::uninstallAsksFirst() {
    QFETCH(QString, answer);
    QVERIFY(openDetails(502));
    QVERIFY(m_ui->click("action-502"));
    QTRY_VERIFY(shown("confirmUninstallDialog"));
    QCOMPARE(text("confirmUninstallTitle"), QString("Uninstall Terminal Pro"));
    QCOMPARE(text("confirmUninstallQuestion"), QString("Are you sure you want to uninstall Terminal Pro?"));
    QVERIFY(m_ui->find("confirmUninstallQuestion")->width() >= 480);
    savePicture("confirm-uninstall");

    // The press beside the dialog lands 5 pixels from the left and bottom edges of the window, far
    // from the dialog's own area.
    if (answer == "cancel")
        QVERIFY(m_ui->click("confirmUninstallCancel"));
    else if (answer == "outside")
        QTest::mouseClick(m_ui->window(), Qt::LeftButton, {}, QPoint(5, m_ui->window()->height() - 5));
    else
        QVERIFY(m_ui->click("confirmUninstallConfirm"));
    // Waits until the dialog is gone, not just hidden, since the checks below depend on its
    // closing being over.
    QTRY_VERIFY(!m_ui->find("confirmUninstallDialog"));

    if (answer != "confirm") {
        // A confirmed dialog sends its request as it closes; this one sent nothing.
        QCoreApplication::processEvents();
        // Counts calls of the operation for any fileset, which is stricter than looking for
        // "uninstall 502".
        QCOMPARE(m_api->calls(test::FakeServerApi::Operation::uninstall), 0);
        QCOMPARE(actionText(502), QString("Uninstall"));
        return;
    }
    QTRY_COMPARE(actionText(502), QString("Uninstalling..."));
    QCOMPARE(sent("uninstall 502"), 1);
    QVERIFY(m_snackBars.contains("Uninstallation successfully requested"));
    m_api->setFilesetStatus(502, KioskFilesetStatus::notInstalled);
    QTRY_COMPARE(actionText(502), QString("Install"));
    QTRY_VERIFY(m_snackBars.contains("Terminal Pro successfully uninstalled"));
    // Without an installation there is nothing to reinstall, so the second button has to go along
    // with the status.
    QVERIFY(!shown("reinstallButton"));
}

void TestDetailsScreens::reinstallButtonSendsTheRequest() {
    QVERIFY(openDetails(502));
    QStringList statuses;
    // The tracker's own signal is recorded because the pending status may last too short a time
    // for a repeated look at the button to catch it.
    FilesetInstallationStatusModel& tracker = m_api->installationStatus(502);
    connect(&tracker, &FilesetInstallationStatusModel::changed, this,
            [&statuses, &tracker] { statuses << toString(tracker.status()); });

    QVERIFY(m_ui->click("reinstallButton"));
    QTRY_COMPARE(sent("reinstall 502"), 1);
    // The next reload after the daemon finished announces it; the button itself tells nothing.
    m_api->setFilesetStatus(502, KioskFilesetStatus::installed);
    QTRY_VERIFY(m_snackBars.contains("Terminal Pro successfully installed"));
    // (The announcement itself changes the tracker once more, with the same status.)
    statuses.removeDuplicates();
    // removeDuplicates() keeps the first of each status, so pending, installed, installed becomes
    // pending, installed. The order still shows that the request was pending before it was done.
    QCOMPARE(statuses, (QStringList{"FilesetStatus.pendingInstallation", "FilesetStatus.installed"}));
    QVERIFY(!m_snackBars.contains("Installation successfully requested"));
    QTRY_COMPARE(actionText(502), QString("Uninstall"));
}

void TestDetailsScreens::goToAppStoreOpensTheStore() {
    QVERIFY(openDetails(503));
    QCOMPARE(m_ui->find("goToAppStoreButton")->width(), 175.0);
    QVERIFY(m_ui->click("goToAppStoreButton"));
    // The list is compared as a whole, so the press must open exactly one address.
    QTRY_COMPARE(m_ui->openedUrls().opened, QStringList{"https://apps.apple.com/app/id1400005244"});
}

void TestDetailsScreens::splitButtonFitsItsLabel_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<bool>("cut");
    QTest::newRow("Install with its icon") << "Install" << "download" << false;
    QTest::newRow("Uninstall without an icon") << "Uninstall" << "" << false;
    // This label needs more room than the cap allows, so it covers the case where the text is cut.
    QTest::newRow("longer than the cap") << "Installation anfordern und abwarten" << "download" << true;
}

// The button is as wide as its label needs, up to 138 pixels; only a label beyond that is cut.
void TestDetailsScreens::splitButtonFitsItsLabel() {
    QFETCH(QString, label);
    QFETCH(QString, icon);
    QFETCH(bool, cut);
    // Loads a scene of its own with a single button and does not use m_root. The two-argument
    // arg() fills both places in one pass, so "Uninstall" with no icon gives text: "Uninstall" and
    // icon: "".
    QQuickItem* root = m_ui->load(QStringLiteral(R"(Item {
        SplitButton {
            objectName: "testSplit"
            text: "%1"
            icon: "%2"
            actions: [{ text: "Reinstall", icon: "reset" }]
        }
    })").arg(label, icon).toUtf8());
    QVERIFY(root);
    QQuickItem* split = m_ui->find("testSplit");
    QQuickItem* text = m_ui->find("splitButtonLabel");
    QVERIFY(split && text);
    // The width stays zero until the layout has run, and the checks below would pass or fail for
    // no good reason before that.
    QTRY_VERIFY(split->width() > 0);
    // The label lies inside its half of the button, whole unless cut with an ellipsis.
    const QQuickItem* main = m_ui->find("splitButtonMain");
    // Maps the label's right edge into the main half. A label that starts at 30 and is 60 wide
    // ends at 90, so the half must be at least 90 wide.
    QVERIFY(text->mapToItem(main, QPointF(text->width(), 0)).x() <= main->width());
    QCOMPARE(text->property("truncated").toBool(), cut);
    QVERIFY(split->width() <= 138);
    // A label that does not fit must use all the room there is: the button is exactly 138 wide and
    // not cut any earlier.
    if (cut)
        QCOMPARE(split->width(), 138.0);
    // The menu button keeps its place at the right end.
    const QQuickItem* menu = m_ui->find("split-button-actions-button");
    // The menu button ends one pixel before the right edge, at 137 for a button 138 wide, whatever
    // the length of the label.
    QCOMPARE(menu->mapToItem(split, QPointF(menu->width(), 0)).x(), split->width() - 1);
}

void TestDetailsScreens::pressWhileDisconnectedOpensTheConnectionDialog_data() {
    // The two causes differ in who lost whom, and the dialog's message must name the right one.
    QTest::addColumn<bool>("ourLinkDown"); // else the daemon loses its server
    QTest::addColumn<QString>("message");

    QTest::newRow("daemon without server") << false
                                           << "Connection to the server failed. Please check your internet "
                                              "connection or contact your admin.";
    QTest::newRow("our link to the daemon") << true << "Connection to the client failed. Please contact your admin.";
}

void TestDetailsScreens::pressWhileDisconnectedOpensTheConnectionDialog() {
    QFETCH(bool, ourLinkDown);
    QFETCH(QString, message);

    QVERIFY(openDetails(501));
    if (ourLinkDown)
        m_api->setLinkUp(false);
    else
        m_api->changeControllerState([](ControllerState& state) { state.connected = false; });
    // Checked without waiting: the status must change during the call itself. Only the screen gets
    // time to follow.
    QCOMPARE_NE(m_api->connectionStatus(), ConnectionStatus::connected);
    QTRY_VERIFY(shown("noConnectionMessage"));
    // The buttons stay enabled, so the press can explain the problem.
    QTRY_VERIFY(actionsState(501) && actionsState(501)->enabled());

    QVERIFY(m_ui->click("action-501"));
    QTRY_VERIFY(shown("connectionErrorModal"));
    QCOMPARE(text("connectionErrorText"), message);
    // The row's name becomes part of the file name with dashes for spaces, such as
    // "connection-error-daemon-without-server", so the rows do not overwrite each other's picture.
    savePicture("connection-error-" + QString(QTest::currentDataTag()).replace(' ', '-'));
    // The press explains the problem instead of sending, so the action stays "Install" and does
    // not become "Requested".
    QCOMPARE(m_api->calls(test::FakeServerApi::Operation::install), 0);
    QCOMPARE(actionText(501), QString("Install"));

    if (ourLinkDown)
        m_api->setLinkUp(true);
    else
        m_api->changeControllerState([](ControllerState& state) { state.connected = true; });
    // Nobody closes the dialog here; it has to go by itself when the connection is back.
    QTRY_VERIFY(!m_ui->find("connectionErrorModal"));
    QTRY_VERIFY(!shown("noConnectionMessage"));
    // The press made while disconnected is dropped, not kept and sent after the connection
    // returns.
    QCOMPARE(m_api->calls(test::FakeServerApi::Operation::install), 0);
}

void TestDetailsScreens::confirmationStaysUnderTheConnectionDialog() {
    // Each dialog's content is made inside its popup, not beside the scene.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("not placed in the graphics scene")));
    QVERIFY(openDetails(502));
    QVERIFY(m_ui->click("action-502"));
    QTRY_VERIFY(shown("confirmUninstallDialog"));
    // The connection is lost while the question is already open, so it is the confirm button that
    // meets the problem.
    m_api->changeControllerState([](ControllerState& state) { state.connected = false; });

    QVERIFY(m_ui->click("confirmUninstallConfirm"));
    QTRY_VERIFY(shown("connectionErrorModal"));
    // The question stays open below, so the user can confirm again once the connection is back and
    // need not start over.
    QVERIFY(shown("confirmUninstallDialog"));
    QVERIFY(m_ui->click("connectionErrorOk"));
    QTRY_VERIFY(!m_ui->find("connectionErrorModal"));
    QVERIFY(shown("confirmUninstallDialog"));
    QCOMPARE(m_api->calls(test::FakeServerApi::Operation::uninstall), 0);
}

void TestDetailsScreens::failedInstallationOpensItsDialog_data() {
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("outcome"); // the status's name, for the picture
    QTest::addColumn<KioskFilesetStatus>("status");
    QTest::addColumn<QString>("dialog");
    // Headline and reason are compared with the raw text property, so the expected strings hold
    // the markup and the &nbsp; entities too.
    QTest::addColumn<QString>("headline");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("tryAgain");

    QTest::newRow("not enough licences")
        << qint64(506) << "APP_STORE_NOT_ENOUGH_LICENSES" << KioskFilesetStatus::appStoreNotEnoughLicenses
        << "installationFailedModal"
        << "We were unable to process your license for&nbsp;<b>Fatal App</b>"
        << "<b>Error:</b>&nbsp;Not enough licenses. Please contact your admin." << false;
    // Same dialog as above, but this error may pass on a second attempt, so it is the one row that
    // offers to try again.
    QTest::newRow("fatal store error, retried")
        << qint64(506) << "APP_STORE_FATAL_ERROR" << KioskFilesetStatus::appStoreFatalError << "installationFailedModal"
        << "We were unable to process your license for&nbsp;<b>Fatal App</b>"
        << "<b>Error:</b>&nbsp;Apple Web Service returned an unexpected error. Please try again or contact your "
           "admin."
        << true;
    QTest::newRow("no VPP user") << qint64(505) << "APP_STORE_NO_VPP_USER" << KioskFilesetStatus::appStoreNoVppUser
                                 << "vppLicenseNeededModal"
                                 << "<b>Keynote</b>&nbsp;can be downloaded after you join the relevant organization."
                                 << "Ask your admin for an invite." << false;
}

void TestDetailsScreens::failedInstallationOpensItsDialog() {
    QFETCH(qint64, id);
    QFETCH(QString, outcome);
    QFETCH(KioskFilesetStatus, status);
    QFETCH(QString, dialog);
    QFETCH(QString, headline);
    QFETCH(QString, reason);
    QFETCH(bool, tryAgain);

    const QString install = QStringLiteral("install %1").arg(id);
    QVERIFY(openDetails(id));
    QVERIFY(m_ui->click("action-" + QString::number(id)));
    // The request has to be out before the failure is scripted, so that the failure arrives as the
    // answer to it.
    QTRY_COMPARE(sent(install), 1);
    m_api->setFilesetStatus(id, status);
    QTRY_VERIFY(shown(dialog));
    // The two dialogs name their parts differently: "installationFailed" goes with "Reason", while
    // "vppLicenseNeeded" goes with "Note".
    const QString prefix = dialog == "installationFailedModal" ? "installationFailed" : "vppLicenseNeeded";
    QCOMPARE(text(prefix + "Headline"), headline);
    QCOMPARE(text(prefix + (dialog == "installationFailedModal" ? "Reason" : "Note")), reason);
    if (dialog == "installationFailedModal")
        QCOMPARE(text("installationFailedTitle"), QString("Installation failed"));
    else
        QCOMPARE(text("vppLicenseNeededTitle"), QString("Organization invite needed"));
    // Holds for both dialogs: a button that is missing altogether counts as not shown, which is
    // what rows without a retry expect.
    QCOMPARE(shown("installationFailedTryAgain"), tryAgain);
    QQuickItem* icon = m_ui->find("failureDialogIcon");
    QVERIFY(icon);
    // An Image with a wrong source keeps its place but never becomes ready, so its visibility
    // alone would not prove that the icon loaded.
    QTRY_COMPARE(icon->property("status").toInt(), 1); // Image.Ready
    QCOMPARE(icon->size(), QSizeF(32, 32));
    savePicture(dialog + "-" + outcome);

    if (tryAgain) {
        QVERIFY(m_ui->click("installationFailedTryAgain"));
        QTRY_VERIFY(!m_ui->find(dialog));
        // Trying again sends the same request a second time, so the count goes from 1 to 2.
        QTRY_COMPARE(sent(install), 2);
        m_api->setFilesetStatus(id, KioskFilesetStatus::installed);
        QTRY_COMPARE(actionText(id), QString("Uninstall"));
    } else {
        QVERIFY(m_ui->click("dialogCloseIcon"));
        QTRY_VERIFY(!m_ui->find(dialog));
        // Closing is the whole answer: a retry would have been sent as the dialog closed.
        QCoreApplication::processEvents();
        QCOMPARE(sent(install), 1);
    }
    // The failure was announced once, not again at the reloads that followed.
    QVERIFY(!m_ui->find(dialog));
}

void TestDetailsScreens::stackedFailureDialogsDoNotDarkenTwice() {
    // Two finished requests that failed, announced in one go as after a list load.
    QList<FilesetModel> filesets = QCoro::waitFor(m_api->getFilesetsList());
    QList<FilesetModel> failed;
    for (const FilesetModel& fileset : filesets) {
        if (fileset.filesetRevisionId() == 501 || fileset.filesetRevisionId() == 506) {
            // The order matters: the status model is first told of a request and then of its
            // failure. The check below makes sure that this leaves a result to report.
            fileset.statusModel().requestInstallation();
            fileset.statusModel().updateStatus(FilesetStatus::appStoreFatalError, std::nullopt);
            QVERIFY(fileset.statusModel().shouldReport());
            failed << fileset;
        }
    }
    // Both ids must have been in the catalogue; with just one dialog there would be no stack to
    // test.
    QCOMPARE(failed.size(), 2);
    // Both are reported without returning to the event loop in between, so the second dialog is
    // asked for while the first is still new.
    for (const FilesetModel& fileset : failed)
        reportFilesetStatus(m_root, fileset);

    QTRY_COMPARE(findAll("installationFailedModal").size(), 2);
    const QList<QObject*> dialogs = findAll("installationFailedModal");
    QList<bool> dimmed;
    for (QObject* dialog : dialogs) {
        QObject* popup = popupOf(dialog);
        QVERIFY(popup);
        dimmed << popup->property("dim").toBool();
    }
    // The walk does not promise to find the dialogs in stacking order, so the values are sorted,
    // false before true. The result {false, true} then means that exactly one of the two darkens
    // the window.
    std::sort(dimmed.begin(), dimmed.end());
    QCOMPARE(dimmed, (QList<bool>{false, true}));
    QCOMPARE(FailureDialogStack::shared().openDialogs(), 2);
    savePicture("stacked-failure-dialogs");

    // Closing both leaves no dialog counted as open.
    QVERIFY(m_ui->click("installationFailedCancel"));
    QTRY_COMPARE(findAll("installationFailedModal").size(), 1);
    QVERIFY(m_ui->click("installationFailedCancel"));
    QTRY_COMPARE(findAll("installationFailedModal").size(), 0);
    // The counter is reached through shared() and not through the fixture, and init() does not
    // reset it. A dialog still counted here could affect the dimming in a later test.
    QCOMPARE(FailureDialogStack::shared().openDialogs(), 0);
}

namespace {

// What happens to the device while the page is open. With none, the missing fileset alone must
// make the page leave.
enum class DeviceChange { none, locked, missing };

} // namespace

// The macro has to stand at global scope, outside the unnamed namespace, and before the data
// function that uses the type as a column.
Q_DECLARE_METATYPE(DeviceChange)

void TestDetailsScreens::leavesForTheHomeScreen_data() {
    QTest::addColumn<qint64>("id");
    QTest::addColumn<DeviceChange>("change");

    QTest::newRow("device locked") << qint64(501) << DeviceChange::locked;
    QTest::newRow("device missing") << qint64(501) << DeviceChange::missing;
    QTest::newRow("fileset not in the catalogue") << qint64(999) << DeviceChange::none;
}

void TestDetailsScreens::leavesForTheHomeScreen() {
    QFETCH(qint64, id);
    QFETCH(DeviceChange, change);

    Navigator& navigator = Navigator::of(m_root);
    // Pushes the page directly instead of calling openDetails(), which waits for a loaded page
    // that stays, and fileset 999 never gives one.
    HomeScreenUtils::pushDetailPage(m_root, id);
    // Checked at once, before the event loop can run: home page plus details page. It proves that
    // the later depth of 1 comes from leaving and not from a page that was never pushed.
    QCOMPARE(navigator.depth(), 2);
    if (change != DeviceChange::none) {
        // Waits for the loaded details, so that the change hits a page in use and not one that is
        // still loading.
        QTRY_VERIFY(detailsState() && detailsState()->hasDetails());
        m_api->changeControllerState([change](ControllerState& state) {
            if (change == DeviceChange::locked)
                state.lockedStatus = true;
            else
                state.trackingState = TrackingState::missing;
        });
    }
    QTRY_COMPARE(navigator.depth(), 1);
    // The page must also be destroyed after the transition, not just taken off the navigator's
    // stack.
    QTRY_VERIFY(!m_ui->find("filesetDetailsScreen"));
}

void TestDetailsScreens::lockedDeviceContent_data() {
    QTest::addColumn<bool>("missing");
    QTest::addColumn<bool>("requestFails"); // else the organisation information is answered
    QTest::addColumn<QString>("mainText");
    QTest::addColumn<QString>("phone"); // "" for no phone line
    QTest::addColumn<QString>("closing");

    QTest::newRow("missing, organisation texts")
        << true << false << "This Mac belongs to Harbour Supplies. Please return it." << "+49 40 555 0170"
        << "Harbour Supplies, Quay 3";
    QTest::newRow("missing, request fails")
        << true << true
        << "This device has been reported missing. Self-service Kiosk is not available. Please contact your "
           "administrator."
        << "" << "";
    // The locked row also has requestFails set to false, but its texts do not come from the
    // server, as the call count in the test shows.
    QTest::newRow("locked") << false << false
                            << "This device is currently locked. Self-service Kiosk is not available." << ""
                            << "Please contact your administrator.";
}

void TestDetailsScreens::lockedDeviceContent() {
    QFETCH(bool, missing);
    QFETCH(bool, requestFails);
    QFETCH(QString, mainText);
    QFETCH(QString, phone);
    QFETCH(QString, closing);

    using Operation = test::FakeServerApi::Operation;
    // Has to be scripted before the content is loaded, since the request for the organisation
    // information belongs to its creation.
    if (requestFails)
        m_api->failNext(Operation::organizationInformation, ServerApiException(QStringLiteral("500")));
    QQuickItem* content = m_ui->load(QByteArray("DesktopLockedDeviceModalContent { anchors.centerIn: parent; isMissing: ") +
                                     (missing ? "true" : "false") + " }");
    QVERIFY(content);
    // Waits for the main text first, because it may depend on the server's answer. Once it is
    // right, the other parts are compared without waiting.
    QTRY_COMPARE(text("lockedModalMainText"), mainText);
    QCOMPARE(text("lockedModalTitle"), missing ? QString("Device Missing") : QString("Device Locked"));
    QCOMPARE(shown("lockedModalPhone"), !phone.isEmpty());
    QCOMPARE(shown("lockedModalClosingText"), !closing.isEmpty());
    if (!closing.isEmpty())
        QCOMPARE(text("lockedModalClosingText"), closing);
    // At most 432 pixels of content plus a margin of 24 on each side, 480 in all.
    QVERIFY(content->implicitWidth() <= 432 + 2 * 24);
    // A locked device asks the server nothing.
    QCOMPARE(m_api->calls(Operation::organizationInformation), missing ? 1 : 0);
    // Spaces become dashes and commas are dropped, so "missing, request fails" is saved as
    // "locked-missing-request-fails".
    savePicture("locked-" + QString(QTest::currentDataTag()).replace(' ', '-').replace(',', ""));

    if (!phone.isEmpty()) {
        // Emits the link signal by hand with "tel" as its argument. The address that opens must
        // carry the full number from the organisation's answer, spaces included.
        QMetaObject::invokeMethod(m_ui->find("lockedModalPhone"), "linkActivated", Q_ARG(QString, "tel"));
        QTRY_COMPARE(m_ui->openedUrls().opened, QStringList{"tel:" + phone});
    }
}

void TestDetailsScreens::failedToLoadDataDropsTheServerLinesWhenOurLinkIsDown() {
    QVERIFY(m_ui->load("FailedToLoadData { anchors.centerIn: parent }"));
    QVERIFY(shown("failedToLoadDataHint"));
    savePicture("failed-to-load-data");
    // With our own link down the hint about the server no longer fits, so it must disappear while
    // the rest of the widget stays loaded.
    m_api->setLinkUp(false);
    QTRY_VERIFY(!shown("failedToLoadDataHint"));
}

// Provides main() with the application object and runs all slots. The class is declared in this
// source file, so its moc output has to be included after it.
QTEST_MAIN(TestDetailsScreens)
#include "tst_details_screens.moc"
