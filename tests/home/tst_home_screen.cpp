// The home screen against a scripted server that answers with a catalogue file: the start sequence
// and reloads, the count, the device-lock dialogs, the no-connection banner, the category tree,
// search and filters, and a large catalogue in the virtualized grid. The rules without pixels
// (tray, banner, pane sizes, description text) are checked on their own, and the start runs once
// end to end against the daemon simulator.
#include "common/fake_server_api.h"
#include "common/test_support.h"
#include "common/ui_fixture.h"
#include "models/utils/html_text.h"
#include "screens/desktop_home/desktop_home_screen_state.h"
#include "widgets/navigation_utils.h"
#include "widgets/snack_bar.h"

#include <QDir>
#include <QProcess>
#include <QAbstractItemModelTester>
#include <QCoro/QCoroTask>
#include <QAbstractProxyModel>
#include <QAccessible>
#include <QQmlIncubationController>
#include <QSignalSpy>
#include <QTest>
#include <QtQuickTest/quicktest.h>
#include <algorithm>
#include <atomic>
#include <optional>

extern quintptr Q_CORE_EXPORT qtHookData[];

using namespace kiosk;
using namespace kiosk::test;

class TestHomeScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    // Qt Test calls a slot named like a test plus "_data" just before that test, to fill its
    // table; it is not run as a test itself. Each row then runs the test once, so a row must give
    // values for the columns in the order they were added.
    void trayIconRule_data();
    void trayIconRule();
    void paneSizesFollowTheWindowWidth();
    void descriptionsBecomePlainText_data();
    void descriptionsBecomePlainText();

    void startLoadsTheCatalogueAndTheBranding();
    void startLoadsTheCatalogueFromTheDaemon();
    void countIsADashWhileWaitingForTheDaemon();
    void daemonReportsKeepTheUserPlace();
    void reportAddingAndRemovingFilesetsMovesOnlyThoseRows();
    void reloadOfAnUnchangedCatalogueEmitsNothing();
    void reportOfEveryStatusAnnouncesTheFinishedRequest();
    void inPlaceReportsShowWhatAWholeLoadShows_data();
    void inPlaceReportsShowWhatAWholeLoadShows();
    void loadsWaitingForTheDaemonDoNotPileUp();
    void screenEndsQuietlyWhileItsLoadWaits();
    void bannerFollowsTheConnection_data();
    void bannerFollowsTheConnection();
    void lockedDeviceEmptiesThePageBehindItsDialog();
    void missingDeviceDialogLeavesThePage();
    void categoryTreeIsSortedAndExpands();
    void categorySelectionFiltersTheGrid();
    void searchWaitsForTheLastKeystroke();
    void daemonReportKeepsTheTypedSearch_data();
    void daemonReportKeepsTheTypedSearch();
    void typeAndStatusFilters();
    void returningFromAPageReloads();
    void emptyCatalogueShowsNoResults();
    void vppCheckAtStart_data();
    void vppCheckAtStart();
    void largeCatalogueCreatesOnlyVisibleItems();
    void narrowedGridKeepsNoItemOutsideItsRows();
    void scrollingKeepsNoObjectPerRowPassed();
    void rowsAreMadeAheadBetweenFrames();
    void arrowKeysScrollTheCurrentCardIntoView_data();
    void arrowKeysScrollTheCurrentCardIntoView();
    void demoCatalogue();
    void webIconIsFadedInOverThePlaceholder();
    void hoveredCardIsTinted();

private:
    // Held as a member because it must outlive initTestCase: the object stays until the test
    // object itself is destroyed, after the last test.
    std::unique_ptr<ScratchHome> m_home;
};

namespace {

// The path comes from the environment, so the tests need KIOSK_SOURCE_DIR to point at the source
// tree. With the variable unset the result is "/tests/home/" plus the name.
QString fixture(const QString& name) {
    return qEnvironmentVariable("KIOSK_SOURCE_DIR") + QStringLiteral("/tests/home/") + name;
}

// The same frame on a real session, connected to the daemon simulator with the catalogue.
struct SimHomeUi {
    explicit SimHomeUi(const QString& catalogue) : sim(UiFixture::simArguments(catalogue)), ui(&sim) {}

    // The order of these two members matters. Members are built in this order and destroyed in
    // reverse, so the simulator exists when the frame takes its address and is still there while
    // the frame is torn down.
    SimProcess sim;
    UiFixture ui;
};

// Gives null when the object found is of another type or there is none, so a caller that may be
// too early checks the result before using it.
DesktopHomeScreenState* homeState(UiFixture& ui) {
    return qobject_cast<DesktopHomeScreenState*>(ui.findObject(QStringLiteral("homeState")));
}

// The home screen's list and tree under Qt's model checks while a test drives them.
struct ModelTesters {
    explicit ModelTesters(DesktopHomeScreenState& state)
        : shown(state.filesetsModel(), QAbstractItemModelTester::FailureReportingMode::QtTest),
          tree(state.categoriesModel(), QAbstractItemModelTester::FailureReportingMode::QtTest) {}

    QAbstractItemModelTester shown;
    QAbstractItemModelTester tree;
};

// A missing item reads as empty text and not as a null access, so that a QTRY_COMPARE can start
// polling before the page has built its count.
QString countText(UiFixture& ui) {
    QQuickItem* count = ui.find(QStringLiteral("itemsCount"));
    return count ? count->property("text").toString() : QString();
}

// A server answering with a catalogue and the whole frame on an offscreen window.
struct HomeUi {
    explicit HomeUi(const QString& catalogue) : ui(api) { api.loadCatalogue(catalogue); }

    // The whole frame, its home screen's list and tree under Qt's model checks from the start.
    QQuickItem* loadApp() {
        QQuickItem* root = ui.loadApp();
        if (DesktopHomeScreenState* state = homeState(ui))
            testers.emplace(*state);
        return root;
    }

    // Loads the app and waits until it counts this many filesets: its grid, or none when it did not.
    QQuickItem* loadCounted(int filesets, int timeoutMs) {
        const QString counted = QString::number(filesets);
        if (!loadApp() || !QTest::qWaitFor([&] { return countText(ui) == counted; }, timeoutMs)) {
            qWarning("counted %s of %d filesets", qPrintable(countText(ui)), filesets);
            return nullptr;
        }
        return ui.find<QQuickItem>(QStringLiteral("filesetGrid"));
    }

    FakeServerApi api;
    UiFixture ui;
    std::optional<ModelTesters> testers;
};

// The singleton is looked up in the fixture's own engine, by module, version and type name. It
// therefore has to be registered as Navigator in Velbrook.Kiosk 1.0, and two fixtures never share
// one navigator.
Navigator& navigatorOf(UiFixture& ui) {
    return *ui.engine().singletonInstance<Navigator*>(qmlTypeId("Velbrook.Kiosk", 1, 0, "Navigator"));
}

// Keys go to the window, which passes them to whichever item has the focus, so callers click the
// search field first. The text must stay within Latin-1: toLatin1 turns any other character into
// 0.
void typeText(UiFixture& ui, const QString& text) {
    for (QChar c : text)
        QTest::keyClick(ui.window(), c.toLatin1());
}

// The grid's shown card of the fileset with this title, if there is one.
QQuickItem* cardTitled(UiFixture& ui, const QString& title) {
    QQuickItem* grid = ui.find(QStringLiteral("filesetGrid"));
    if (!grid)
        return nullptr;
    for (QQuickItem* child : grid->property("contentItem").value<QQuickItem*>()->childItems()) {
        if (child->isVisible() && child->objectName().startsWith(QStringLiteral("fileset-")) &&
            child->property("title").toString() == title)
            return child;
    }
    return nullptr;
}

// Puts one space per level in front of each name, taking 24 units of indent as one level: an
// indent of 0 gives "Productivity", an indent of 24 gives " notes". One list of strings thus
// checks order, nesting and expansion together.
QStringList treeNames(DesktopHomeScreenState& state) {
    QStringList names;
    CategoryTreeModel* tree = state.categoriesModel();
    for (int row = 0; row < tree->rowCount(); ++row)
        names << QString(tree->data(tree->index(row), CategoryTreeModel::IndentRole).toInt() / 24, u' ')
                     + tree->data(tree->index(row), CategoryTreeModel::NameRole).toString();
    return names;
}

// Reads the model the grid shows, after filtering and sorting, so both the selection and the order
// of titles can be compared.
QStringList shownTitles(DesktopHomeScreenState& state) {
    QStringList titles;
    QAbstractItemModel* shown = state.filesetsModel();
    for (int row = 0; row < shown->rowCount(); ++row)
        titles << shown->data(shown->index(row, 0), FilesetListModel::TitleRole).toString();
    return titles;
}

void saveShot(UiFixture& ui, const QString& name) {
    ui.saveScreenshot(name);
}

// A catalogue of generated filesets (no icons) beside the test executable, made once.
// The live QObjects of the process, counted through Qt's object hooks (those debugging tools use):
// what a scroll leaves alive per row passed shows here, whether an item, a state object or the
// script wrapper an object keeps.
class LiveObjectCount {
public:
    LiveObjectCount() {
        s_previousAdd = reinterpret_cast<Hook>(qtHookData[kAddObject]);
        s_previousRemove = reinterpret_cast<Hook>(qtHookData[kRemoveObject]);
        qtHookData[kAddObject] = reinterpret_cast<quintptr>(&added);
        qtHookData[kRemoveObject] = reinterpret_cast<quintptr>(&removed);
    }
    ~LiveObjectCount() {
        qtHookData[kAddObject] = reinterpret_cast<quintptr>(s_previousAdd);
        qtHookData[kRemoveObject] = reinterpret_cast<quintptr>(s_previousRemove);
    }
    LiveObjectCount(const LiveObjectCount&) = delete;
    LiveObjectCount& operator=(const LiveObjectCount&) = delete;

    // Objects made less objects destroyed since the counter was made.
    static int value() { return s_count; }

private:
    using Hook = void (*)(QObject*);
    // The slots of QtCore's hook table (qhooks_p.h).
    static constexpr int kAddObject = 3;
    static constexpr int kRemoveObject = 4;

    static void added(QObject* object) {
        ++s_count;
        if (s_previousAdd)
            s_previousAdd(object);
    }
    static void removed(QObject* object) {
        --s_count;
        if (s_previousRemove)
            s_previousRemove(object);
    }

    static inline std::atomic<int> s_count = 0;
    static inline Hook s_previousAdd = nullptr;
    static inline Hook s_previousRemove = nullptr;
};

// A catalogue of generated filesets (no icons) beside the test executable, made once.
QString generatedCatalogue(int filesets) {
    // The count is part of the name, so the 1000 and 10000 filesets of different tests lie side by
    // side. A file that exists is reused as it is: after a change to the generator, delete it to
    // get a new one.
    const QString file = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("catalogue-%1.json").arg(filesets));
    // The generator runs only when the file is missing. QProcess::execute returns the exit code,
    // or a negative number if the program cannot start or crashes, so anything but 0 gives an
    // empty path, which the callers check with QVERIFY.
    if (!QFile::exists(file)
        && QProcess::execute(qEnvironmentVariable("KIOSK_BIN_DIR") + QStringLiteral("/orbid-sim"),
                             {"--generate", QString::number(filesets), "--no-icons", "--output", file})
               != 0)
        return {};
    return file;
}


// Sets just the two fields the tray rule's rows vary; a device that is not missing is reported as
// tracked, not left without a tracking state.
ControllerState daemonState(bool enrolled, bool missing) {
    ControllerState state;
    state.enrolled = enrolled;
    state.trackingState = missing ? TrackingState::missing : TrackingState::tracked;
    return state;
}

} // namespace

void TestHomeScreen::initTestCase() {
    m_home = std::make_unique<ScratchHome>();
}

void TestHomeScreen::trayIconRule_data() {
    QTest::addColumn<std::optional<ControllerState>>("state");
    QTest::addColumn<bool>("hasFilesets");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("wanted");

    // An empty optional stands for a daemon that has not told its state yet, which is a different
    // case from a state whose fields are absent.
    const std::optional<ControllerState> unknown;
    const std::optional<ControllerState> enrolled = daemonState(true, false);
    const std::optional<ControllerState> enrolledMissing = daemonState(true, true);
    const std::optional<ControllerState> notEnrolled = daemonState(false, false);
    const std::optional<ControllerState> notEnrolledMissing = daemonState(false, true);
    std::optional<ControllerState> enrolledUnsaid = daemonState(true, false);
    // The state is known here but says nothing about enrolment. The last row expects this to count
    // as not enrolled, while a wholly unknown state counts in favour of the icon.
    enrolledUnsaid->enrolled.reset();

    // The rows spell out one rule: there must be a reason for the icon (filesets, a lock or a
    // missing device), and the state must be either unknown or enrolled. "Unknown, nothing" fails
    // on the first half, "not enrolled, filesets" on the second.
    QTest::newRow("unknown, filesets") << unknown << true << false << true;
    QTest::newRow("unknown, locked") << unknown << false << true << true;
    QTest::newRow("unknown, nothing") << unknown << false << false << false;
    QTest::newRow("enrolled, filesets") << enrolled << true << false << true;
    QTest::newRow("enrolled, locked") << enrolled << false << true << true;
    QTest::newRow("enrolled, missing") << enrolledMissing << false << false << true;
    QTest::newRow("enrolled, nothing") << enrolled << false << false << false;
    QTest::newRow("not enrolled, filesets") << notEnrolled << true << false << false;
    QTest::newRow("not enrolled, locked") << notEnrolled << false << true << false;
    QTest::newRow("not enrolled, missing") << notEnrolledMissing << false << false << false;
    QTest::newRow("enrolled flag absent, filesets") << enrolledUnsaid << true << false << false;
}

void TestHomeScreen::trayIconRule() {
    QFETCH(std::optional<ControllerState>, state);
    QFETCH(bool, hasFilesets);
    QFETCH(bool, locked);
    QFETCH(bool, wanted);
    QCOMPARE(trayIconWanted(state, hasFilesets, locked), wanted);
}

void TestHomeScreen::paneSizesFollowTheWindowWidth() {
    SplitPaneSizes panes;
    QVERIFY(!panes.layout(0)); // not laid out yet
    // The sidebar starts with a quarter of the width and the list with half: 1024 gives 256 and
    // 512. The return value tells whether a layout was made.
    QVERIFY(panes.layout(1024));
    QCOMPARE(panes.sidebar(), 256.0);
    QCOMPARE(panes.list(), 512.0);
    QCOMPARE(panes.listMinimum(), 512.0);

    // Laying out the same width again reports no change.
    QVERIFY(!panes.layout(1024));

    QVERIFY(panes.layout(2048));
    QCOMPARE(panes.sidebar(), 512.0);
    QCOMPARE(panes.list(), 1024.0);
    QCOMPARE(panes.listMinimum(), 1024.0);

    // A dragged divider: the dragged sizes are what scales with the next width.
    panes.setSizes(300, 1748);
    // Halving the width from 2048 to 1024 halves the dragged sizes: 300 becomes 150 and 1748
    // becomes 874. The minimum of the list ignores the drag and stays half of the window, 512.
    QVERIFY(panes.layout(1024));
    QCOMPARE(panes.sidebar(), 150.0);
    QCOMPARE(panes.list(), 874.0);
    QCOMPARE(panes.listMinimum(), 512.0);
}

void TestHomeScreen::descriptionsBecomePlainText_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");
    QTest::newRow("markup around two words") << "<p><b>Hello</b> world</p>" << "Hello world";
    // A break between blocks becomes a space only between pieces of text, so markup alone must
    // give an empty string and not a lone space.
    QTest::newRow("only markup") << "<p><br/></p>" << "";
    QTest::newRow("plain text") << "Just text" << "Just text";
    QTest::newRow("named references") << "Fish &amp; chips &lt;3 &Auml;rger" << QStringLiteral("Fish & chips <3 Ärger");
    // Decimal 65 is A and hexadecimal 42 is B. Number 128 is a control character in Unicode, but
    // HTML reads it as its Windows-1252 character, the euro sign.
    QTest::newRow("numeric references") << "&#65;&#x42;&#128;" << QStringLiteral("AB€");
    QTest::newRow("unknown reference stays") << "a &bogus; b" << "a &bogus; b";
    // Neither sign starts markup here: the '&' has no ';' after it and the '<' is followed by a
    // space, so both stay as text.
    QTest::newRow("lone ampersand and angle") << "R&D 1 < 2" << "R&D 1 < 2";
    QTest::newRow("comment") << "a<!-- hidden -->b" << "ab";
    QTest::newRow("head is not body") << "<html><head><title>T</title></head><body>Body</body></html>" << "Body";
    // A '>' inside a quoted attribute value does not end the tag; if it did, y"> would show up in
    // the text.
    QTest::newRow("attribute with a bracket") << "<a title=\"x>y\">link</a>" << "link";
    QTest::newRow("script text is body text") << "<body>a<script>if (1 < 2) x();</script></body>"
                                              << "aif (1 < 2) x();";
    // Since "\r\n" becomes "\n" even without markup, the html_text fuzz harness leaves text
    // holding '\r' out of its "unchanged" property.
    QTest::newRow("line breaks normalised") << "a\r\nb" << "a\nb";
    QTest::newRow("paragraphs apart") << "<p>Installs quietly</p><p>Updates itself</p>"
                                      << "Installs quietly Updates itself";
    QTest::newRow("list items and breaks apart") << "<ul><li>One</li><li>Two</li></ul>Three<br>Four"
                                                 << "One Two Three Four";
    // The text already has white space where the paragraphs meet, the space after "One" and the
    // line break, so no further space is added.
    QTest::newRow("no doubled space") << "<p>One </p>\n<p>Two</p>" << "One \nTwo";
    QTest::newRow("inline markup joins") << "Auto<b>mat</b>ic" << "Automatic";
    // The first two '&' start no reference, the third begins "&amp;" and becomes one '&', and the
    // last stands alone: four in all. The search for a ';' must not swallow the earlier ones.
    QTest::newRow("ampersands before a reference") << "&&&amp;&" << "&&&&";
    // A reference runs at most 40 characters from its '&' to its ';'.
    QTest::newRow("longest reference") << "&#" + QString(36, u'0') + "65;" << "A";
    // In the row above the ';' stands 40 places after the '&': one '#', 36 zeros, "65" and the ';'
    // itself. With 37 zeros it stands at 41, beyond the limit, and the whole reference stays as
    // text.
    QTest::newRow("one character longer stays") << "&#" + QString(37, u'0') + "65;"
                                                 << "&#" + QString(37, u'0') + "65;";
    // Each '&' looks for its ';' only as far as a reference may reach, so a long run stays cheap
    // (its cost is measured in the benchmarks).
    QTest::newRow("long run of ampersands")
        << QString(320'000, u'&') + "&lt;" << QString(320'000, u'&') + "<";
}

void TestHomeScreen::descriptionsBecomePlainText() {
    QFETCH(QString, html);
    QFETCH(QString, text);
    QCOMPARE(convertHtmlToPlainString(html), text);
}

void TestHomeScreen::startLoadsTheCatalogueFromTheDaemon() {
    SimHomeUi home(fixture("home.json"));
    QVERIFY(home.sim.started());
    QVERIFY(home.ui.loadApp());
    DesktopHomeScreenState* state = homeState(home.ui);
    QVERIFY(state);
    QTRY_COMPARE_WITH_TIMEOUT(countText(home.ui), QStringLiteral("6"), 10000);
    QCOMPARE(shownTitles(*state), (QStringList{"System Update 14.5", "C++ Reference", "Code Editor", "Field Guide",
                                               "Sketch Pad", "Word Processor"}));
    QVERIFY(home.ui.find(QStringLiteral("fileset-3005"))->findChild<QQuickItem*>(QStringLiteral("problemBadge"))->isVisible());
}

void TestHomeScreen::startLoadsTheCatalogueAndTheBranding() {
    HomeUi home(fixture("home.json"));
    QVERIFY(home.loadApp());
    DesktopHomeScreenState* state = homeState(home.ui);
    QVERIFY(state);

    QTRY_COMPARE_WITH_TIMEOUT(countText(home.ui), QStringLiteral("6"), 10000);
    QVERIFY(!state->isLoading());
    QVERIFY(!state->hasError());
    QCOMPARE(home.ui.window()->title(), QStringLiteral("Velbrook Kiosk"));
    // Not-installed updates first, then by title.
    QCOMPARE(shownTitles(*state), (QStringList{"System Update 14.5", "C++ Reference", "Code Editor", "Field Guide",
                                               "Sketch Pad", "Word Processor"}));
    // The banner's loader, active until the watcher has read the connection, lets its item go.
    QTRY_VERIFY(!home.ui.find(QStringLiteral("noConnectionMessage")));
    // Something to offer on an enrolled device: the tray icon is wanted.
    auto* appState = home.ui.findObject(QStringLiteral("homeState"))->property("appState").value<KioskAppState*>();
    QVERIFY(appState);
    QTRY_VERIFY(appState->tray().visible());

    QQuickItem* word = home.ui.find(QStringLiteral("fileset-3001"));
    QVERIFY(word);
    QCOMPARE(word->findChild<QQuickItem*>(QStringLiteral("filesetDescription"))->property("text").toString(),
             QStringLiteral("Write letters & reports"));
    QQuickItem* update = home.ui.find(QStringLiteral("fileset-3003"));
    QVERIFY(update->findChild<QQuickItem*>(QStringLiteral("updateBadge"))->isVisible());
    QVERIFY(update->findChild<QQuickItem*>(QStringLiteral("rebootBadge"))->isVisible());
    QCOMPARE(update->findChild<QQuickItem*>(QStringLiteral("filesetDescription"))->property("text").toString(),
             QStringLiteral("No Description"));
    QQuickItem* failed = home.ui.find(QStringLiteral("fileset-3005"));
    QVERIFY(failed->findChild<QQuickItem*>(QStringLiteral("problemBadge"))->isVisible());
    QVERIFY(!word->findChild<QQuickItem*>(QStringLiteral("problemBadge"))->isVisible());
    saveShot(home.ui, QStringLiteral("home"));
}

void TestHomeScreen::countIsADashWhileWaitingForTheDaemon() {
    FakeServerApi api; // no state yet: the first load waits for it
    UiFixture ui(api);
    QVERIFY(ui.loadApp());
    DesktopHomeScreenState* state = homeState(ui);
    QVERIFY(state);
    QTRY_VERIFY(state->isLoading());
    QCOMPARE(countText(ui), QStringLiteral("-"));
    QVERIFY(ui.find(QStringLiteral("sidebarLoading")));
    QVERIFY(ui.find(QStringLiteral("filesetsLoading"))->isVisible());
    QTRY_VERIFY(ui.find(QStringLiteral("noConnectionMessage")));
    QCOMPARE(ui.find(QStringLiteral("noConnectionMessage"))->property("status").toString(), QStringLiteral("notConnected"));
    saveShot(ui, QStringLiteral("home-no-daemon"));
}

void TestHomeScreen::loadsWaitingForTheDaemonDoNotPileUp() {
    FakeServerApi api; // no state yet: the first load waits for it
    UiFixture ui(api);
    QVERIFY(ui.loadApp());
    DesktopHomeScreenState* state = homeState(ui);
    QVERIFY(state);
    QTRY_VERIFY(state->isLoading());
    // The list and the categories of the one waiting load.
    QTRY_COMPARE(api.waitingForState(), 2);
    // The screen follows the daemon's reports once its start is done, which ends by asking for
    // the user's notifications.
    QTRY_COMPARE(api.calls(FakeServerApi::Operation::userNotifications), 1);

    // Every connect and close of a daemon that never sends a state asks for a reload.
    for (int i = 0; i < 100; ++i)
        emit api.onUpdate(ServerUpdate::appList);
    QCoreApplication::processEvents();
    QCOMPARE(api.waitingForState(), 2);
    QCOMPARE(api.calls(FakeServerApi::Operation::filesetsList), 1);

    // The waiting load serves them all: it shows what the state brings.
    ControllerState daemon;
    daemon.connected = true;
    daemon.enrolled = true;
    KioskFileset fileset;
    fileset.filesetRevisionId = 7;
    fileset.status = KioskFilesetStatus::notInstalled;
    fileset.kioskInfo.setTitle(QStringLiteral("Solo"));
    daemon.fileset = {fileset};
    api.setControllerState(daemon);
    QTRY_VERIFY(!state->isLoading());
    QCOMPARE(state->filesets().size(), 1);
    QCOMPARE(state->filesets().first().title(), QStringLiteral("Solo"));
    QCOMPARE(api.waitingForState(), 0);
}

void TestHomeScreen::screenEndsQuietlyWhileItsLoadWaits() {
    FakeServerApi api;
    UiFixture ui(api);
    QVERIFY(ui.loadApp());
    DesktopHomeScreenState* state = homeState(ui);
    QVERIFY(state);
    QTRY_VERIFY(state->isLoading());
    // Its end cancels the waiting load; what the load does after that must not run on a screen
    // that is half destroyed.
    QSignalSpy loading(state, &DesktopHomeScreenState::isLoadingChanged);
    QSignalSpy errors(state, &DesktopHomeScreenState::errorMessageChanged);
    delete state;
    QCOMPARE(loading.size(), 0);
    QCOMPARE(errors.size(), 0);
    // The page's bindings lost the object under them: expected here, nowhere else.
    QVERIFY(!ui.takeQmlWarnings().isEmpty());
}

void TestHomeScreen::daemonReportsKeepTheUserPlace() {
    HomeUi home(generatedCatalogue(1000));
    QVERIFY(home.loadCounted(1000, 20000));
    DesktopHomeScreenState* state = homeState(home.ui);
    QAbstractItemModel* shown = state->filesetsModel();

    // The user's place: a category selected and expanded, the grid scrolled down.
    QVERIFY(home.ui.click(QStringLiteral("category-Productivity")));
    QTRY_VERIFY(countText(home.ui) != QStringLiteral("1000"));
    const QString count = countText(home.ui);
    QVERIFY(home.ui.click(QStringLiteral("Productivity-open")));
    QTRY_VERIFY(home.ui.find(QStringLiteral("Productivity-close")));
    auto* grid = home.ui.find<QQuickItem>(QStringLiteral("filesetGrid"));
    QVERIFY(grid);
    grid->setProperty("contentY", 600);
    QQuickTest::qWaitForPolish(home.ui.window());

    QSignalSpy loading(state, &DesktopHomeScreenState::isLoadingChanged);
    QSignalSpy changed(shown, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(shown, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(shown, &QAbstractItemModel::rowsRemoved);
    QSignalSpy resets(shown, &QAbstractItemModel::modelReset);
    QSignalSpy treeResets(state->categoriesModel(), &QAbstractItemModel::modelReset);
    int nextRow = 0;
    for (int report = 0; report < 3; ++report) {
        // A fileset that is not installed and not an update (its place in the list stays) is installed.
        const auto installable = [shown](int row) {
            const QModelIndex index = shown->index(row, 0);
            return !index.data(FilesetListModel::UpdateAvailableRole).toBool()
                   && index.data(FilesetListModel::StatusRole).toInt() == int(FilesetStatus::notInstalled);
        };
        while (nextRow < shown->rowCount() && !installable(nextRow))
            ++nextRow;
        const QModelIndex row = shown->index(nextRow++, 0);
        QVERIFY(row.isValid());
        const qint64 id = row.data(FilesetListModel::FilesetRevisionIdRole).toLongLong();
        const qsizetype inPlaceReads = home.api.calls(FakeServerApi::Operation::filesets);
        const qsizetype wholeReads = home.api.calls(FakeServerApi::Operation::filesetsList);
        home.api.setFilesetStatus(id, KioskFilesetStatus::installed);
        // Only its status changed: no entry is read again, and its row is the one change.
        QTRY_COMPARE(home.api.calls(FakeServerApi::Operation::filesets), inPlaceReads + 1);
        QCOMPARE(home.api.requests.last(), QStringLiteral("filesets"));
        QCOMPARE(home.api.calls(FakeServerApi::Operation::filesetsList), wholeReads);
        QTRY_COMPARE(changed.count(), report + 1);
        QCOMPARE(changed.last().at(0).toModelIndex(), row);
        QCOMPARE(changed.last().at(1).toModelIndex(), row);
    }
    QVERIFY(inserted.isEmpty());
    QVERIFY(removed.isEmpty());
    QVERIFY(resets.isEmpty());
    QVERIFY(treeResets.isEmpty());
    QVERIFY(loading.isEmpty());
    QCOMPARE(countText(home.ui), count);
    QVERIFY(home.ui.find(QStringLiteral("Productivity-close")));
    QCOMPARE(state->searchAndFilter().categoryFilter().value()->name(), QStringLiteral("Productivity"));
    QCOMPARE(grid->property("contentY").toReal(), 600.0);
}

// A report that adds one fileset and drops another inserts and removes those two rows, and nothing
// else moves: every model of the page is checked by a tester.
void TestHomeScreen::reportAddingAndRemovingFilesetsMovesOnlyThoseRows() {
    HomeUi home(fixture("home.json"));
    QVERIFY(home.loadCounted(6, 10000));
    DesktopHomeScreenState* state = homeState(home.ui);
    auto* shown = qobject_cast<QAbstractProxyModel*>(state->filesetsModel());
    QVERIFY(shown);
    QAbstractItemModel* list = shown->sourceModel();
    QAbstractItemModel* tree = state->categoriesModel();
    // The shown list and the tree are under the fixture's testers; the list under them is checked here.
    QAbstractItemModelTester listTester(list, QAbstractItemModelTester::FailureReportingMode::QtTest);

    // The daemon's state with one fileset gone and a new one, a copy of another under its own id
    // and title; both leave the categories as they are.
    ControllerState next = *home.api.controllerState();
    const qint64 dropped = 3005; // "Sketch Pad", whose category keeps "Field Guide"
    QVERIFY(next.fileset.removeIf([](const KioskFileset& f) { return f.filesetRevisionId == dropped; }) == 1);
    const auto copied = std::find_if(next.fileset.cbegin(), next.fileset.cend(),
                                     [](const KioskFileset& f) { return f.filesetRevisionId == 3006; });
    QVERIFY(copied != next.fileset.cend());
    KioskFileset added = *copied;
    added.filesetId = added.filesetRevisionId = 9001;
    added.kioskInfo.setTitle(QStringLiteral("Added App"));
    next.fileset.append(added);

    QList<QSignalSpy*> spies;
    const auto spy = [&spies](QAbstractItemModel* model, auto signal) {
        spies.append(new QSignalSpy(model, signal));
        return spies.last();
    };
    QSignalSpy* inserted = spy(list, &QAbstractItemModel::rowsInserted);
    QSignalSpy* removed = spy(list, &QAbstractItemModel::rowsRemoved);
    QSignalSpy* shownInserted = spy(shown, &QAbstractItemModel::rowsInserted);
    QSignalSpy* shownRemoved = spy(shown, &QAbstractItemModel::rowsRemoved);
    QList<QSignalSpy*> none;
    for (QAbstractItemModel* model : {static_cast<QAbstractItemModel*>(shown), list, tree}) {
        none.append(spy(model, &QAbstractItemModel::dataChanged));
        none.append(spy(model, &QAbstractItemModel::modelReset));
        none.append(spy(model, &QAbstractItemModel::layoutChanged));
        none.append(spy(model, &QAbstractItemModel::rowsMoved));
    }
    none.append(spy(tree, &QAbstractItemModel::rowsInserted));
    none.append(spy(tree, &QAbstractItemModel::rowsRemoved));
    QStringList removedIds;
    connect(list, &QAbstractItemModel::rowsAboutToBeRemoved, this, [&](const QModelIndex&, int first, int last) {
        for (int row = first; row <= last; ++row)
            removedIds << list->index(row, 0).data(FilesetListModel::FilesetRevisionIdRole).toString();
    });

    home.api.setControllerState(next);
    QTRY_COMPARE(inserted->count(), 1);
    QTRY_COMPARE(removed->count(), 1);
    QCOMPARE(inserted->first().at(1).toInt(), inserted->first().at(2).toInt());
    QCOMPARE(list->index(inserted->first().at(1).toInt(), 0).data(FilesetListModel::TitleRole).toString(),
             QStringLiteral("Added App"));
    QCOMPARE(removed->count(), 1);
    QCOMPARE(removedIds, QStringList{QString::number(dropped)});
    QCOMPARE(shownInserted->count(), 1);
    QCOMPARE(shownRemoved->count(), 1);
    for (QSignalSpy* quiet : std::as_const(none))
        QVERIFY2(quiet->isEmpty(), quiet->signal().constData());
    QCOMPARE(countText(home.ui), QStringLiteral("6"));
    qDeleteAll(spies);
}

// The whole reload (the list, the categories, the filters' options) of a catalogue that did not change:
// the views and the bindings of the page have nothing to redo.
void TestHomeScreen::reloadOfAnUnchangedCatalogueEmitsNothing() {
    HomeUi home(fixture("home.json"));
    QVERIFY(home.loadCounted(6, 10000));
    DesktopHomeScreenState* state = homeState(home.ui);
    // A category open, so the tree has more than its top rows to compare.
    CategoryTreeModel* tree = state->categoriesModel();
    const int topRows = tree->rowCount();
    for (int row = 0; row < topRows && tree->rowCount() == topRows; ++row)
        if (tree->data(tree->index(row), CategoryTreeModel::HasChildrenRole).toBool())
            tree->toggle(row);
    QVERIFY(tree->rowCount() > topRows);
    const QStringList treeBefore = treeNames(*state);
    auto* shown = qobject_cast<QAbstractProxyModel*>(state->filesetsModel());
    QVERIFY(shown);
    QAbstractItemModel* list = shown->sourceModel();
    QAbstractItemModelTester listTester(list, QAbstractItemModelTester::FailureReportingMode::QtTest);

    QList<std::shared_ptr<QSignalSpy>> spies;
    for (QAbstractItemModel* model : {static_cast<QAbstractItemModel*>(shown), list, static_cast<QAbstractItemModel*>(tree)}) {
        spies.append(std::make_shared<QSignalSpy>(model, &QAbstractItemModel::dataChanged));
        for (const auto signal : {&QAbstractItemModel::layoutChanged, &QAbstractItemModel::layoutAboutToBeChanged})
            spies.append(std::make_shared<QSignalSpy>(model, signal));
        for (const auto signal : {&QAbstractItemModel::modelReset, &QAbstractItemModel::modelAboutToBeReset})
            spies.append(std::make_shared<QSignalSpy>(model, signal));
        for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            spies.append(std::make_shared<QSignalSpy>(model, signal));
        spies.append(std::make_shared<QSignalSpy>(model, &QAbstractItemModel::rowsMoved));
    }
    for (const auto signal : {&DesktopHomeScreenState::typeOptionsChanged, &DesktopHomeScreenState::filtersChanged,
                              &DesktopHomeScreenState::isLoadingChanged, &DesktopHomeScreenState::errorMessageChanged})
        spies.append(std::make_shared<QSignalSpy>(state, signal));

    // Twice: the first reload after the start, then one after a reload.
    for (int reload = 0; reload < 2; ++reload)
        QCoro::waitFor(state->loadCatalogue(home.api, DesktopHomeScreenState::CatalogueLoad::inPlace));
    for (const auto& quiet : std::as_const(spies))
        QVERIFY2(quiet->isEmpty(), quiet->signal().constData());
    QCOMPARE(treeNames(*state), treeBefore);
    QCOMPARE(countText(home.ui), QStringLiteral("6"));
}

namespace {

// What a model shows: every role of every row (but the fileset record itself).
QList<QVariantList> shownRows(const QAbstractItemModel& model) {
    QList<int> roles = model.roleNames().keys();
    roles.removeOne(FilesetListModel::FilesetRole);
    std::sort(roles.begin(), roles.end());
    QList<QVariantList> rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QVariantList values;
        for (const int role : std::as_const(roles))
            values << model.index(row, 0).data(role);
        rows << values;
    }
    return rows;
}

enum class Report {
    oneStatus,
    twoStatuses,
    titleMovesTheRow,
    categoryChanges,
    becomesAnUpdate,
    updateInstalled,
    updateInstalledBesideItsTitle,
    manyStatuses,
    manyUpdatesMove,
};

void changeFileset(ControllerState& state, qint64 id, const std::function<void(KioskFileset&)>& change) {
    for (KioskFileset& fileset : state.fileset)
        if (fileset.filesetRevisionId == id)
            change(fileset);
}

} // namespace

// A report that changes every status is read in place by a walk of the list: the one request it
// finishes is announced, once.
void TestHomeScreen::reportOfEveryStatusAnnouncesTheFinishedRequest() {
    HomeUi home(fixture("home.json"));
    QVERIFY(home.loadCounted(6, 10000));
    SnackBarMessenger& messenger = SnackBarMessenger::of(home.ui.find(QStringLiteral("homeBody")));
    messenger.setDuration(SnackBarType::success, std::chrono::milliseconds(60000));
    QSignalSpy bars(&messenger, &SnackBarMessenger::currentChanged);
    FilesetInstallationStatusModel& requested = home.api.installationStatus(3002);
    requested.requestInstallation();

    const qsizetype wholeReads = home.api.calls(FakeServerApi::Operation::filesetsList);
    home.api.changeControllerState([](ControllerState& state) {
        for (KioskFileset& fileset : state.fileset) // 3002 among those installed now
            fileset.status = fileset.status == KioskFilesetStatus::installed ? KioskFilesetStatus::notInstalled
                                                                             : KioskFilesetStatus::installed;
    });
    QTRY_COMPARE(messenger.text(), QStringLiteral("Code Editor successfully installed"));
    QCOMPARE(home.api.calls(FakeServerApi::Operation::filesetsList), wholeReads);
    QVERIFY(!requested.shouldReport());
    QVERIFY(requested.status() == FilesetStatus::installed);
    QCoreApplication::processEvents();
    QCOMPARE(bars.count(), 1);
}

void TestHomeScreen::inPlaceReportsShowWhatAWholeLoadShows_data() {
    QTest::addColumn<Report>("report");
    QTest::addColumn<bool>("readInPlace"); // only the changed filesets are read

    QTest::newRow("one status") << Report::oneStatus << true;
    QTest::newRow("two statuses") << Report::twoStatuses << true;
    QTest::newRow("a title that moves its row") << Report::titleMovesTheRow << false;
    QTest::newRow("a category") << Report::categoryChanges << false;
    QTest::newRow("a type") << Report::becomesAnUpdate << false;
    QTest::newRow("an update installed (first no more)") << Report::updateInstalled << true;
    // Filesets of the same keys keep the daemon's order, which only a whole load knows.
    QTest::newRow("an update installed beside one of its title") << Report::updateInstalledBesideItsTitle << false;
    QTest::newRow("more statuses than entries read in place") << Report::manyStatuses << true;
    QTest::newRow("more updates changing places than rows moved one by one") << Report::manyUpdatesMove << true;
}

// Whichever way a report is read, the page then shows what a whole load of the same state shows.
void TestHomeScreen::inPlaceReportsShowWhatAWholeLoadShows() {
    QFETCH(Report, report);
    QFETCH(bool, readInPlace);
    FakeServerApi api;
    api.loadCatalogue(fixture("home.json"));
    if (report == Report::manyStatuses || report == Report::manyUpdatesMove) {
        api.changeControllerState([report](ControllerState& state) {
            const KioskFileset model = state.fileset.first();
            const bool updates = report == Report::manyUpdatesMove;
            // Updates half installed: whichever half keeps its rows, more than kMaxMovedRows move.
            const int clones =
                int(updates ? 2 * (InPlaceListModel::kMaxMovedRows + 6) : DesktopHomeScreenState::kMaxChangedInPlace);
            for (int i = 0; i < clones; ++i) {
                KioskFileset clone = model;
                clone.filesetId = clone.filesetRevisionId = 5000 + i;
                clone.kioskInfo.setTitle(QStringLiteral("Clone %1").arg(i, 3, 10, QLatin1Char('0')));
                clone.update = updates;
                clone.status = i % 2 ? KioskFilesetStatus::installed : KioskFilesetStatus::notInstalled;
                state.fileset.append(clone);
            }
        });
    }
    if (report == Report::updateInstalledBesideItsTitle) {
        api.changeControllerState([](ControllerState& state) {
            KioskFileset namesake = state.fileset.first();
            namesake.filesetId = namesake.filesetRevisionId = 4000;
            namesake.kioskInfo.setTitle(QStringLiteral("System Update 14.5"));
            state.fileset.prepend(namesake);
        });
    }
    DesktopHomeScreenState following;
    QAbstractItemModelTester listTester(following.filesetsModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester treeTester(following.categoriesModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCoro::waitFor(following.loadCatalogue(api, DesktopHomeScreenState::CatalogueLoad::withLoadingState));

    api.changeControllerState([report](ControllerState& state) {
        const auto status = [&state](qint64 id, KioskFilesetStatus to) {
            changeFileset(state, id, [to](KioskFileset& fileset) { fileset.status = to; });
        };
        switch (report) {
        case Report::oneStatus:
            status(3002, KioskFilesetStatus::installed);
            break;
        case Report::twoStatuses:
            status(3002, KioskFilesetStatus::installed);
            status(3006, KioskFilesetStatus::notInstalled);
            break;
        case Report::titleMovesTheRow:
            changeFileset(state, 3001, [](KioskFileset& f) { f.kioskInfo.setTitle(QStringLiteral("Abacus")); });
            break;
        case Report::categoryChanges:
            changeFileset(state, 3004, [](KioskFileset& f) { f.kioskInfo.categoryId = 21; });
            break;
        case Report::becomesAnUpdate:
            changeFileset(state, 3002, [](KioskFileset& f) { f.update = true; });
            break;
        case Report::updateInstalled:
        case Report::updateInstalledBesideItsTitle:
            status(3003, KioskFilesetStatus::installed);
            break;
        case Report::manyStatuses:
        case Report::manyUpdatesMove:
            for (KioskFileset& fileset : state.fileset)
                fileset.status = fileset.status == KioskFilesetStatus::installed ? KioskFilesetStatus::notInstalled
                                                                                 : KioskFilesetStatus::installed;
            break;
        }
    });
    const qsizetype wholeReads = api.calls(FakeServerApi::Operation::filesetsList);
    QCoro::waitFor(following.loadCatalogue(api, DesktopHomeScreenState::CatalogueLoad::inPlace));
    QCOMPARE(api.calls(FakeServerApi::Operation::filesetsList) == wholeReads, readInPlace);

    DesktopHomeScreenState whole;
    QCoro::waitFor(whole.loadCatalogue(api, DesktopHomeScreenState::CatalogueLoad::withLoadingState));
    QCOMPARE(shownRows(*following.filesetsModel()), shownRows(*whole.filesetsModel()));
    QCOMPARE(shownRows(*following.categoriesModel()), shownRows(*whole.categoriesModel()));
    QCOMPARE(following.typeOptions(), whole.typeOptions());
}

void TestHomeScreen::bannerFollowsTheConnection_data() {
    QTest::addColumn<bool>("enrolled");
    QTest::addColumn<bool>("daemonConnected");
    QTest::addColumn<bool>("linkUp");
    QTest::addColumn<QString>("banner"); // empty: none

    QTest::newRow("connected and enrolled") << true << true << true << QString();
    QTest::newRow("not enrolled") << false << true << true << QStringLiteral("notConnected");
    QTest::newRow("daemon without server") << true << false << true << QStringLiteral("notConnected");
    QTest::newRow("link to the daemon lost") << true << true << false << QStringLiteral("notConnectedToORBID");
}

void TestHomeScreen::bannerFollowsTheConnection() {
    QFETCH(bool, enrolled);
    QFETCH(bool, daemonConnected);
    QFETCH(bool, linkUp);
    QFETCH(QString, banner);
    HomeUi home(fixture("home.json"));
    QVERIFY(home.loadApp());
    QTRY_COMPARE(countText(home.ui), QStringLiteral("6"));
    home.api.changeControllerState([&](ControllerState& state) {
        state.enrolled = enrolled;
        state.connected = daemonConnected;
    });
    if (!linkUp)
        home.api.setLinkUp(false);
    const auto shownStatus = [&home] {
        QQuickItem* message = home.ui.find(QStringLiteral("noConnectionMessage"));
        return message && message->isVisible() ? message->property("status").toString() : QString();
    };
    QTRY_COMPARE(shownStatus(), banner);
}

void TestHomeScreen::lockedDeviceEmptiesThePageBehindItsDialog() {
    HomeUi home(fixture("home.json"));
    QVERIFY(home.loadCounted(6, 10000));
    Navigator& navigator = navigatorOf(home.ui);

    home.api.changeControllerState([](ControllerState& state) { state.lockedStatus = true; });
    QTRY_COMPARE(navigator.getCurrentRoute(), std::optional<QString>(QStringLiteral("lockedDeviceModalRoute")));
    QTRY_VERIFY(!home.ui.find(QStringLiteral("homeBody")));
    QVERIFY(homeState(home.ui)->bodyHidden());
    // Further states while locked keep one dialog: each reload has been answered (locked) by the
    // time the state after it is handled.
    const qsizetype loads = home.api.calls(FakeServerApi::Operation::filesetsList);
    home.api.changeControllerState([](ControllerState&) {});
    home.api.changeControllerState([](ControllerState&) {});
    QTRY_COMPARE(home.api.calls(FakeServerApi::Operation::filesetsList), loads + 2);
    QCoreApplication::processEvents();
    QCOMPARE(navigator.depth(), 2);

    home.api.changeControllerState([](ControllerState& state) { state.lockedStatus = false; });
    QTRY_COMPARE(navigator.depth(), 1);
    QTRY_VERIFY(home.ui.find(QStringLiteral("homeBody")));
    QTRY_COMPARE(countText(home.ui), QStringLiteral("6"));
}

void TestHomeScreen::missingDeviceDialogLeavesThePage() {
    HomeUi home(fixture("home.json"));
    QVERIFY(home.loadCounted(6, 10000));
    Navigator& navigator = navigatorOf(home.ui);

    home.api.changeControllerState([](ControllerState& state) { state.trackingState = TrackingState::missing; });
    QTRY_COMPARE(navigator.getCurrentRoute(), std::optional<QString>(QStringLiteral("missingDeviceModalRoute")));
    QVERIFY(home.ui.find(QStringLiteral("homeBody")));
    QVERIFY(!homeState(home.ui)->bodyHidden());

    home.api.changeControllerState([](ControllerState& state) { state.trackingState = TrackingState::tracked; });
    QTRY_COMPARE(navigator.depth(), 1);
}

void TestHomeScreen::categoryTreeIsSortedAndExpands() {
    HomeUi home(fixture("home.json"));
    QVERIFY(home.loadCounted(6, 10000));
    DesktopHomeScreenState* state = homeState(home.ui);

    // "Unused" holds no fileset; names sort without regard to case.
    QCOMPARE(treeNames(*state), (QStringList{"All Categories", "Development", "Productivity"}));
    QVERIFY(home.ui.click(QStringLiteral("Productivity-open")));
    QTRY_COMPARE(treeNames(*state),
                 (QStringList{"All Categories", "Development", "Productivity", " notes", " Office Suites"}));
    // A category without sub-categories has no caret.
    QVERIFY(!home.ui.find(QStringLiteral("Office Suites-open"))->isVisible());

    // A double click on an entry with sub-categories collapses it (and selects it).
    QTest::mouseDClick(home.ui.window(), Qt::LeftButton, {}, home.ui.centreOf(QStringLiteral("category-Productivity")));
    QTRY_COMPARE(treeNames(*state), (QStringList{"All Categories", "Development", "Productivity"}));
    // Expanding again shows the sub-categories collapsed.
    QVERIFY(home.ui.click(QStringLiteral("Productivity-open")));
    QTRY_COMPARE(state->categoriesModel()->rowCount(), 5);
    saveShot(home.ui, QStringLiteral("home-tree"));
}

void TestHomeScreen::categorySelectionFiltersTheGrid() {
    HomeUi home(fixture("home.json"));
    QVERIFY(home.loadCounted(6, 10000));
    DesktopHomeScreenState* state = homeState(home.ui);
    CategoryTreeModel* tree = state->categoriesModel();
    const auto selected = [tree](int row) { return tree->data(tree->index(row), CategoryTreeModel::SelectedRole).toBool(); };
    QVERIFY(selected(0));

    // A parent lists the filesets of its sub-categories too.
    QVERIFY(home.ui.click(QStringLiteral("category-Productivity")));
    QTRY_COMPARE(countText(home.ui), QStringLiteral("4"));
    QVERIFY(!selected(0));
    QVERIFY(selected(2));

    // A sub-category is highlighted alone; its parent is not.
    QVERIFY(home.ui.click(QStringLiteral("Productivity-open")));
    QTRY_VERIFY(home.ui.find(QStringLiteral("category-notes")));
    QVERIFY(home.ui.click(QStringLiteral("category-notes")));
    QTRY_COMPARE(countText(home.ui), QStringLiteral("2"));
    QCOMPARE(shownTitles(*state), (QStringList{"Field Guide", "Sketch Pad"}));
    QVERIFY(selected(3));
    QVERIFY(!selected(2));
    saveShot(home.ui, QStringLiteral("home-category"));

    QVERIFY(home.ui.click(QStringLiteral("category-All Categories")));
    QTRY_COMPARE(countText(home.ui), QStringLiteral("6"));
    QVERIFY(!state->searchAndFilter().categoryFilter().value());
    QVERIFY(selected(0));
}

void TestHomeScreen::searchWaitsForTheLastKeystroke() {
    HomeUi home(fixture("home.json"));
    QVERIFY(home.loadCounted(6, 10000));
    DesktopHomeScreenState* state = homeState(home.ui);
    int searchChanges = 0;
    connect(&state->searchAndFilter().searchFilter(), &SubscribersUtils::changed, this,
            [&searchChanges] { ++searchChanges; });

    QVERIFY(home.ui.click(QStringLiteral("searchField")));
    typeText(home.ui, QStringLiteral("C++"));
    // Nothing is filtered on the keystrokes themselves.
    QCOMPARE(searchChanges, 0);
    QCOMPARE(countText(home.ui), QStringLiteral("6"));
    QTRY_COMPARE_WITH_TIMEOUT(countText(home.ui), QStringLiteral("1"), 5000);
    QCOMPARE(searchChanges, 1);
    QCOMPARE(state->searchText(), QStringLiteral("C++"));
    QVERIFY(home.ui.find(QStringLiteral("clearSearchTerm"))->isVisible());
    saveShot(home.ui, QStringLiteral("home-search"));

    // Searching the title only, ignoring case, pattern characters taken literally.
    QTest::keyClick(home.ui.window(), Qt::Key_A, Qt::ControlModifier);
    typeText(home.ui, QStringLiteral("velbrook"));
    QTRY_COMPARE_WITH_TIMEOUT(state->searchText(), QStringLiteral("velbrook"), 5000);
    QCOMPARE(countText(home.ui), QStringLiteral("0"));
    QTest::keyClick(home.ui.window(), Qt::Key_A, Qt::ControlModifier);
    typeText(home.ui, QStringLiteral("O"));
    QTRY_COMPARE_WITH_TIMEOUT(countText(home.ui), QStringLiteral("2"), 5000);

    // The clear icon empties the field and the filter at once.
    QVERIFY(home.ui.click(QStringLiteral("clearSearchTerm")));
    QCOMPARE(state->searchText(), QString());
    QCOMPARE(countText(home.ui), QStringLiteral("6"));
    QCOMPARE(home.ui.find(QStringLiteral("searchField"))->property("text").toString(), QString());
}

void TestHomeScreen::daemonReportKeepsTheTypedSearch_data() {
    QTest::addColumn<bool>("filesetAdded"); // else one status changes: the report is read in place

    QTest::newRow("a status changed") << false;
    QTest::newRow("a fileset added") << true;
}

void TestHomeScreen::daemonReportKeepsTheTypedSearch() {
    QFETCH(bool, filesetAdded);
    HomeUi home(fixture("home.json"));
    QVERIFY(home.loadCounted(6, 10000));
    DesktopHomeScreenState* state = homeState(home.ui);
    QVERIFY(home.ui.click(QStringLiteral("searchField")));
    typeText(home.ui, QStringLiteral("C++"));

    // The daemon reports while the pause after the last keystroke is still running (held here).
    QObject* debounce = home.ui.findObject(QStringLiteral("searchDebounce"));
    QVERIFY(debounce);
    debounce->setProperty("running", false);
    const auto reads = [&home] {
        return home.api.calls(FakeServerApi::Operation::filesetsList) + home.api.calls(FakeServerApi::Operation::filesets);
    };
    const qsizetype readsBefore = reads();
    if (filesetAdded) {
        home.api.changeControllerState([](ControllerState& next) {
            KioskFileset added = next.fileset.first();
            added.filesetId = added.filesetRevisionId = 9001;
            added.kioskInfo.setTitle(QStringLiteral("Added App"));
            next.fileset.append(added);
        });
    } else {
        home.api.setFilesetStatus(3002, KioskFilesetStatus::installed);
    }
    QTRY_VERIFY(reads() > readsBefore);
    QCOMPARE(home.ui.find(QStringLiteral("searchField"))->property("text").toString(), QStringLiteral("C++"));

    debounce->setProperty("running", true);
    QTRY_COMPARE_WITH_TIMEOUT(state->searchText(), QStringLiteral("C++"), 5000);
    QCOMPARE(countText(home.ui), QStringLiteral("1"));
}

void TestHomeScreen::typeAndStatusFilters() {
    HomeUi home(fixture("home.json"));
    QVERIFY(home.loadCounted(6, 10000));
    DesktopHomeScreenState* state = homeState(home.ui);

    // The type control offers the types of the list, in name order.
    QStringList labels;
    for (const QVariant& option : state->typeOptions())
        labels << option.toMap().value(QStringLiteral("label")).toString();
    QCOMPARE(labels, (QStringList{"All Types", "Apps", "Books", "Updates"}));

    QVERIFY(home.ui.click(QStringLiteral("typeFilter")));
    QTRY_VERIFY(home.ui.find(QStringLiteral("typeFilterEntry2")));
    QVERIFY(home.ui.click(QStringLiteral("typeFilterEntry2")));
    QTRY_COMPARE(countText(home.ui), QStringLiteral("1"));
    QCOMPARE(shownTitles(*state), QStringList{"Field Guide"});
    QCOMPARE(home.ui.find(QStringLiteral("typeFilter"))->property("displayText").toString(), QStringLiteral("Books"));
    saveShot(home.ui, QStringLiteral("home-type-filter"));

    state->setTypeFilter(static_cast<int>(FilesetType::all));
    QTRY_COMPARE(countText(home.ui), QStringLiteral("6"));

    QVERIFY(home.ui.click(QStringLiteral("statusFilter")));
    QTRY_VERIFY(home.ui.find(QStringLiteral("statusFilterEntry1")));
    QVERIFY(home.ui.click(QStringLiteral("statusFilterEntry1")));
    QTRY_COMPARE(countText(home.ui), QStringLiteral("2"));
    QCOMPARE(home.ui.find(QStringLiteral("statusFilter"))->property("displayText").toString(), QStringLiteral("Installed"));
    // Not installed: everything else, the failed one included.
    state->setStatusFilter(DesktopHomeScreenState::NotInstalled);
    QTRY_COMPARE(countText(home.ui), QStringLiteral("4"));
    QVERIFY(shownTitles(*state).contains(QStringLiteral("Sketch Pad")));
}

void TestHomeScreen::returningFromAPageReloads() {
    HomeUi home(fixture("home.json"));
    QVERIFY(home.loadCounted(6, 10000));
    Navigator& navigator = navigatorOf(home.ui);

    QVERIFY(home.ui.click(QStringLiteral("Development-open")));
    QTRY_VERIFY(home.ui.find(QStringLiteral("Development-close")));
    QVERIFY(home.ui.click(QStringLiteral("deviceInfoEntry")));
    QTRY_COMPARE(navigator.depth(), 2);
    QTRY_VERIFY(home.ui.find(QStringLiteral("informationBackButton")));
    // Still expanded while the page is above.
    QVERIFY(home.ui.find(QStringLiteral("Development-close")));

    navigator.pop();
    QTRY_VERIFY(home.ui.find(QStringLiteral("Development-open")));
}

void TestHomeScreen::emptyCatalogueShowsNoResults() {
    HomeUi home(fixture("empty.json"));
    QVERIFY(home.loadApp());
    QTRY_COMPARE_WITH_TIMEOUT(countText(home.ui), QStringLiteral("0"), 10000);
    QQuickItem* notice = home.ui.find(QStringLiteral("noSearchResults"));
    QVERIFY(notice && notice->isVisible());
    QCOMPARE(homeState(home.ui)->categoriesModel()->rowCount(), 1);
    // Nothing to offer and the device neither locked nor missing: no tray icon.
    QTRY_VERIFY(!homeState(home.ui)->appState()->tray().visible());
    saveShot(home.ui, QStringLiteral("home-empty"));
}

void TestHomeScreen::vppCheckAtStart_data() {
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<bool>("checkFails"); // the management server answers with an error
    QTest::addColumn<bool>("badge");
    QTest::addColumn<bool>("failedToLoad");

    QTest::newRow("an invitation") << "home.json" << false << true << false;
    QTest::newRow("check fails, filesets listed") << "home.json" << true << false << false;
    QTest::newRow("check fails, empty catalogue") << "empty.json" << true << false << true;
}

// The home screen runs the first invitation check itself; its failure matters only when there is
// nothing else to show.
void TestHomeScreen::vppCheckAtStart() {
    QFETCH(QString, catalogue);
    QFETCH(bool, checkFails);
    QFETCH(bool, badge);
    QFETCH(bool, failedToLoad);
    HomeUi home(fixture(catalogue));
    if (checkFails)
        home.api.failNext(FakeServerApi::Operation::vppInvites, ServerApiException(QStringLiteral("500")));
    QVERIFY(home.loadApp());
    QTRY_COMPARE(home.api.calls(FakeServerApi::Operation::vppInvites), 1);
    const auto shown = [&home](const QString& name) {
        QQuickItem* item = home.ui.find(name);
        return item && item->isVisible();
    };
    QTRY_COMPARE(shown(QStringLiteral("vppBadge")), badge);
    QTRY_COMPARE(homeState(home.ui)->hasError(), failedToLoad);
    QVERIFY(shown(QStringLiteral("vppUserDialogButton")));
    // One check at the start; the catalogue loads around it change neither outcome.
    QTRY_COMPARE(home.api.calls(FakeServerApi::Operation::filesetsList), 1);
    QCoreApplication::processEvents();
    QCOMPARE(home.api.calls(FakeServerApi::Operation::vppInvites), 1);
    QCOMPARE(shown(QStringLiteral("vppBadge")), badge);
    QCOMPARE(homeState(home.ui)->hasError(), failedToLoad);
}

void TestHomeScreen::largeCatalogueCreatesOnlyVisibleItems() {
    HomeUi home(generatedCatalogue(10000));
    QQuickItem* grid = home.loadCounted(10000, 60000);
    QVERIFY(grid);
    QTRY_VERIFY(grid->property("count").toInt() == 10000);
    const auto delegates = [grid] {
        int count = 0;
        const QQuickItem* content = grid->property("contentItem").value<QQuickItem*>();
        for (const QQuickItem* child : content->childItems())
            count += child->objectName().startsWith(QStringLiteral("fileset-")) && child->isVisible();
        return count;
    };
    QQuickTest::qWaitForPolish(home.ui.window());
    const int shown = delegates();
    QVERIFY2(shown > 0 && shown < 100, qPrintable(QString::number(shown)));
    saveShot(home.ui, QStringLiteral("home-10000"));

    // Items scrolled out serve the rows scrolled in: each shown item sits in the cell of its
    // fileset's row, and its title and its actions control belong to that fileset.
    const QAbstractItemModel* shownFilesets = homeState(home.ui)->filesetsModel();
    QHash<QString, int> rowOfName;
    for (int row = 0; row < shownFilesets->rowCount(); ++row)
        rowOfName.insert(QStringLiteral("fileset-%1").arg(shownFilesets->index(row, 0)
                                                                .data(FilesetListModel::FilesetRevisionIdRole)
                                                                .toLongLong()),
                         row);
    const int columns = qRound(grid->width() / grid->property("cellWidth").toReal());
    const qreal cellHeight = grid->property("cellHeight").toReal();
    for (const qreal contentY : {2000.0, 90000.0, 700.0}) {
        grid->setProperty("contentY", contentY);
        QQuickTest::qWaitForPolish(home.ui.window());
        const QQuickItem* content = grid->property("contentItem").value<QQuickItem*>();
        int checked = 0;
        for (const QQuickItem* child : content->childItems()) {
            if (!child->objectName().startsWith(QStringLiteral("fileset-")) || !child->isVisible())
                continue;
            QVERIFY2(rowOfName.contains(child->objectName()), qPrintable(child->objectName()));
            const QModelIndex row = shownFilesets->index(rowOfName.value(child->objectName()), 0);
            const qint64 id = row.data(FilesetListModel::FilesetRevisionIdRole).toLongLong();
            QCOMPARE(child->y(), (row.row() / columns) * cellHeight);
            QCOMPARE(child->property("title").toString(), row.data(FilesetListModel::TitleRole).toString());
            const QString action = QStringLiteral("action-%1").arg(id);
            QVERIFY2(child->findChild<QQuickItem*>(action), qPrintable(action));
            ++checked;
        }
        QVERIFY(checked > 0);
    }
}

// A kiosk lives for weeks: scrolling the grid leaves nothing alive per row passed. The items the view
// drops are deleted later, as the app's event loop does between frames; each round ends at the top
// after a forced collection. The first round fills what is kept once (the reuse pool, texts);
// the next two must end with as many live objects, give or take a few.
void TestHomeScreen::scrollingKeepsNoObjectPerRowPassed() {
    HomeUi home(generatedCatalogue(2000));
    QQuickItem* grid = home.loadCounted(2000, 30000);
    QVERIFY(grid);
    QTRY_VERIFY(grid->property("count").toInt() == 2000);
    QQuickTest::qWaitForPolish(home.ui.window());
    const qreal cellHeight = grid->property("cellHeight").toReal();
    constexpr int kRows = 300;
    QTRY_VERIFY(grid->property("contentHeight").toReal() > (kRows + 1) * cellHeight + grid->height());

    const LiveObjectCount live;
    const auto settle = [] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const auto scrollRound = [&] {
        for (qreal contentY = 0; contentY <= kRows * cellHeight; contentY += 40) {
            grid->setProperty("contentY", contentY);
            QMetaObject::invokeMethod(grid, "forceLayout");
            settle();
        }
        grid->setProperty("contentY", 0);
        QMetaObject::invokeMethod(grid, "forceLayout");
        settle();
        home.ui.engine().collectGarbage();
        settle(); // what the collection let go of
        return LiveObjectCount::value();
    };
    scrollRound();
    const int first = scrollRound();
    const int second = scrollRound();
    // One object kept per row passed would leave hundreds.
    QVERIFY2(std::abs(second - first) < 50,
             qPrintable(QStringLiteral("%1 live objects after one round, %2 after the next").arg(first).arg(second)));
}

namespace {

// The cards of the grid made since the last call: each is marked as it is first seen, so that a new
// card at the address of one deleted meanwhile still counts.
QList<QQuickItem*> newCards(const QQuickItem& grid) {
    static const char* const kSeen = "testSeen";
    QList<QQuickItem*> made;
    for (QQuickItem* child : grid.property("contentItem").value<QQuickItem*>()->childItems()) {
        if (child->objectName().startsWith(QStringLiteral("fileset-")) && !child->property(kSeen).isValid()) {
            child->setProperty(kSeen, true);
            made << child;
        }
    }
    return made;
}

} // namespace

// The grid keeps a row made beyond its lower edge: a step that scrolls that row in makes no card
// then, and the row behind it is made afterwards, while the event loop runs between frames (made
// in the step, a row of cards would cost that frame).
void TestHomeScreen::rowsAreMadeAheadBetweenFrames() {
    HomeUi home(generatedCatalogue(2000));
    QQuickItem* grid = home.loadCounted(2000, 30000);
    QVERIFY(grid);
    QQuickTest::qWaitForPolish(home.ui.window());
    const qreal cellHeight = grid->property("cellHeight").toReal();
    const int columns = qRound(grid->width() / grid->property("cellWidth").toReal());
    const auto belowTheView = [grid](const QQuickItem* card) {
        return card->y() >= grid->property("contentY").toReal() + grid->height();
    };
    const QQmlIncubationController* incubation = home.ui.engine().incubationController();
    QVERIFY(incubation);
    // The shown rows, then those beyond the lower edge.
    const QQuickItem* content = grid->property("contentItem").value<QQuickItem*>();
    QTRY_VERIFY(incubation->incubatingObjectCount() == 0
                && std::ranges::any_of(content->childItems(), belowTheView));
    newCards(*grid);
    for (int row = 1; row <= 6; ++row) {
        grid->setProperty("contentY", row * cellHeight);
        QMetaObject::invokeMethod(grid, "forceLayout");
        QCOMPARE(newCards(*grid).size(), 0); // the row scrolled in was made before
        QTRY_COMPARE(incubation->incubatingObjectCount(), 0);
        const QList<QQuickItem*> made = newCards(*grid);
        QCOMPARE(made.size(), columns);
        QVERIFY(std::ranges::all_of(made, belowTheView));
    }
}

void TestHomeScreen::arrowKeysScrollTheCurrentCardIntoView_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("rows"); // the current card's row at the end
    const QList<int> down(12, Qt::Key_Down);
    QTest::newRow("down past the rows made ahead") << down << 12;
    QTest::newRow("and back up") << down + QList<int>(12, Qt::Key_Up) << 0;
    QTest::newRow("down, up a few, down")
        << down + QList<int>(4, Qt::Key_Up) + QList<int>(6, Qt::Key_Down) << 14;
}

// The arrow keys move the grid's current card into rows kept beyond the view's edges: the view
// scrolls each current card fully into sight, and it is the card the keyboard marks.
void TestHomeScreen::arrowKeysScrollTheCurrentCardIntoView() {
    QFETCH(QList<int>, keys);
    QFETCH(int, rows);
    HomeUi home(generatedCatalogue(2000));
    QQuickItem* grid = home.loadCounted(2000, 30000);
    QVERIFY(grid);
    QQuickTest::qWaitForPolish(home.ui.window());
    grid->setProperty("currentIndex", 0);
    grid->forceActiveFocus();
    QVERIFY(grid->hasActiveFocus());
    const int columns = qRound(grid->width() / grid->property("cellWidth").toReal());
    const auto currentCardInView = [grid] {
        const auto* card = grid->property("currentItem").value<QQuickItem*>();
        const qreal top = grid->property("contentY").toReal();
        return card && card->isVisible() && card->property("keyboardCurrent").toBool() && card->y() >= top
               && card->y() + card->height() <= top + grid->height();
    };
    for (const int key : keys) {
        QTest::keyClick(home.ui.window(), Qt::Key(key));
        QTRY_VERIFY(currentCardInView());
    }
    QCOMPARE(grid->property("currentIndex").toInt(), rows * columns);
}

// Every item the grid keeps visible shows one of its rows, in that row's cell: none is left behind
// when a search narrows the grid (a window's item search, the tour's and a screen reader's would
// take it for a shown card).
void TestHomeScreen::narrowedGridKeepsNoItemOutsideItsRows() {
    HomeUi home(fixture("home.json"));
    QVERIFY(home.loadCounted(6, 10000));
    DesktopHomeScreenState* state = homeState(home.ui);
    auto* grid = home.ui.find<QQuickItem>(QStringLiteral("filesetGrid"));
    QVERIFY(grid);
    const QQuickItem* content = grid->property("contentItem").value<QQuickItem*>();
    const auto shownItems = [content] {
        QStringList names;
        for (const QQuickItem* child : content->childItems()) {
            if (child->objectName().startsWith(QStringLiteral("fileset-")) && child->isVisible())
                names << child->objectName();
        }
        names.sort();
        return names;
    };
    // The cards a screen reader is told are shown in the grid.
    const auto accessibleCards = [grid] {
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(grid);
        int cards = 0;
        for (int child = 0; list && child < list->childCount(); ++child) {
            const QAccessibleInterface* card = list->child(child);
            cards += card->role() == QAccessible::ListItem && !card->state().invisible;
        }
        return cards;
    };
    const auto rowItems = [state] {
        QStringList names;
        const QAbstractItemModel* shown = state->filesetsModel();
        for (int row = 0; row < shown->rowCount(); ++row)
            names << QStringLiteral("fileset-%1").arg(
                shown->index(row, 0).data(FilesetListModel::FilesetRevisionIdRole).toLongLong());
        names.sort();
        return names;
    };
    for (const QString& search : {u"e"_qs, u"Sketch"_qs, u"nothing matches"_qs, u"Code"_qs, QString()}) {
        state->setSearchText(search);
        QQuickTest::qWaitForPolish(home.ui.window());
        QCOMPARE(shownItems(), rowItems());
        QCOMPARE(accessibleCards(), rowItems().size());
    }
}

// The catalogue users see in the demo, at the window's default size.
void TestHomeScreen::demoCatalogue() {
    HomeUi home(qEnvironmentVariable("KIOSK_SOURCE_DIR") + QStringLiteral("/tools/orbid-sim/catalogues/demo.json"));
    QQuickItem* root = home.loadApp();
    QVERIFY(root);
    DesktopHomeScreenState* state = homeState(home.ui);
    QTRY_COMPARE_WITH_TIMEOUT(countText(home.ui), QStringLiteral("60"), 10000);
    QVERIFY(state->categoriesModel()->rowCount() > 1);
    // An icon given as bytes (the first such row is on the first screen) is drawn from them,
    // decoded off the UI thread.
    const QAbstractItemModel* shown = state->filesetsModel();
    int row = 0;
    while (row < shown->rowCount() && shown->index(row, 0).data(FilesetListModel::IconSourceRole).isNull())
        ++row;
    QVERIFY(row < 8);
    const QString withIconName = QStringLiteral("fileset-%1").arg(
        shown->index(row, 0).data(FilesetListModel::FilesetRevisionIdRole).toLongLong());
    QTRY_VERIFY(home.ui.find(withIconName));
    QQuickItem* withIcon = home.ui.find(withIconName);
    const auto drawnFromBytes = [withIcon] {
        const QList<QQuickItem*> items = withIcon->findChildren<QQuickItem*>();
        return std::any_of(items.begin(), items.end(), [](const QQuickItem* image) {
            return image->isVisible() && image->property("status").toInt() == 1 /* Image.Ready */ &&
                   image->property("source").toUrl().toString().startsWith(QStringLiteral("image://filesetIcon/"),
                                                                            Qt::CaseInsensitive); // a host is lower-cased
        });
    };
    QTRY_VERIFY(drawnFromBytes());
    saveShot(home.ui, QStringLiteral("demo"));
    QQuickItem* grid = home.ui.find(QStringLiteral("filesetGrid"));
    QVERIFY(grid);
    const qreal narrowWidth = grid->width();
    home.ui.window()->resize(1920, 1080);
    root->setSize(QSizeF(1920, 1080));
    // The wider grid has laid out its cards again, and their icons are decoded, before the picture.
    QTRY_VERIFY(grid->width() > narrowWidth);
    const auto iconsLoading = [grid] {
        const QList<QQuickItem*> items = grid->findChildren<QQuickItem*>();
        return std::any_of(items.begin(), items.end(), [](const QQuickItem* image) {
            return image->isVisible() && image->property("status").toInt() == 2 /* Image.Loading */ &&
                   image->property("source").toUrl().scheme() == QStringLiteral("image");
        });
    };
    QTRY_VERIFY(!iconsLoading());
    saveShot(home.ui, QStringLiteral("demo-1920"));
}

// An icon at a web address (the simulator's web interface) is faded in over the placeholder.
void TestHomeScreen::webIconIsFadedInOverThePlaceholder() {
    SimHomeUi home(qEnvironmentVariable("KIOSK_SOURCE_DIR") + QStringLiteral("/tools/orbid-sim/catalogues/demo.json"));
    QVERIFY(home.ui.loadApp());
    QTRY_COMPARE_WITH_TIMEOUT(countText(home.ui), QStringLiteral("60"), 10000);
    QQuickItem* card = nullptr;
    QTRY_VERIFY((card = cardTitled(home.ui, QStringLiteral("Safari 17.5"))) != nullptr);
    const auto shownImage = [card](const QString& sourceEnd) -> QQuickItem* {
        for (QQuickItem* image : card->findChildren<QQuickItem*>()) {
            if (image->isVisible() && image->property("status").toInt() == 1 /* Image.Ready */ &&
                image->property("source").toUrl().toString().endsWith(sourceEnd))
                return image;
        }
        return nullptr;
    };
    const QString placeholder = QStringLiteral("/app_icon.jpg");
    const QString web = QStringLiteral("/safari-17-5.png");
    QTRY_VERIFY(shownImage(placeholder) || shownImage(web));
    QTRY_VERIFY(shownImage(web) && shownImage(web)->opacity() == 1.0);
    QTRY_VERIFY(!shownImage(placeholder)); // the placeholder goes once the icon is in
}

// The card under the pointer is tinted up to its border, and only that card, only while the pointer
// is over it.
void TestHomeScreen::hoveredCardIsTinted() {
    HomeUi home(fixture("home.json"));
    QVERIFY(home.loadCounted(6, 10000));
    QQuickItem* word = nullptr;
    QQuickItem* code = nullptr;
    QTRY_VERIFY((word = home.ui.find(QStringLiteral("fileset-3001"))) != nullptr);
    QTRY_VERIFY((code = home.ui.find(QStringLiteral("fileset-3002"))) != nullptr);
    // A point of each card's padding, beside its description, where only its background shows.
    const auto paddingOf = [](QQuickItem* card) {
        return card->mapToScene(QPointF(card->width() - 4, card->height() / 2)).toPoint();
    };
    const auto colourAt = [&home](QPoint point) { return home.ui.grab().pixelColor(point); };
    const QColor background = colourAt(paddingOf(word));
    QCOMPARE(colourAt(paddingOf(code)), background);
    const QColor tint(0xF1, 0xF1, 0xF1); // the theme's shimmerBase
    QVERIFY(background != tint);

    QTest::mouseMove(home.ui.window(), QPoint(1, home.ui.window()->height() - 1));
    QTest::mouseMove(home.ui.window(), paddingOf(word));
    QTRY_COMPARE(colourAt(paddingOf(word)), tint);
    QCOMPARE(colourAt(paddingOf(code)), background);

    QTest::mouseMove(home.ui.window(), paddingOf(code));
    QTRY_COMPARE(colourAt(paddingOf(code)), tint);
    QCOMPARE(colourAt(paddingOf(word)), background);
}

// Supplies main, which creates the application and runs the private slots. The class is declared
// in a source file and not in a header, so the generated moc code has to be included after it.
QTEST_MAIN(TestHomeScreen)
#include "tst_home_screen.moc"
