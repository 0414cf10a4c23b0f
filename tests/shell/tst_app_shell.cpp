// The app shell without the screens: window size, the navigator's rules and its QML host (and that
// the host draws every destination), the service registry, the theme blend, bringing the window
// forward and the version information.
#include "common/test_support.h"
#include "common/ui_fixture.h"
#include "services/window/desktop_window_manager.h"
#include "desktop_window_options.h"
#include "widgets/navigation_utils.h"
#include "themes/qml/theme_object.h"

#include <QAbstractAnimation>
#include <QMetaEnum>
#include <QQmlComponent>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <array>

using namespace kiosk;

// Drives the shell through its public calls and checks the outcome. Each test builds its own
// navigator, fixture or window, so the scratch home made before the first test is the one thing
// they share. Navigator tests push routes through small coroutines that note in a shared
// PushedRoute when the wait ended and with what value; the test then pops, clicks or redirects and
// reads that record. Where a QML host is loaded, drawing may lag behind the route stack, so items
// are waited for while depth and results are mostly checked at once.
class TestAppShell : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void windowSizeFollowsTheDisplay_data();
    void windowSizeFollowsTheDisplay();

    void currentRouteNamesTheTopRoute();
    void redirectToHomeScreenStopsAtTheLockedDialog_data();
    void redirectToHomeScreenStopsAtTheLockedDialog();
    void poppingAPageTellsThePageBelowIt();
    void pushesReturnWhenTheirRouteIsPopped();

    void hostDrawsPagesAndDialogs();
    void onlyADimmedDialogDarkensThePageBehindIt_data();
    void onlyADimmedDialogDarkensThePageBehindIt();
    void pressOutsideADismissibleDialogPopsItsRoute();
    void dialogButtonPopsItsOwnRouteOnly();
    void hostDrawsEveryDestination_data();
    void hostDrawsEveryDestination();

    void registryHandsOutOneInstancePerService();
    void themeBlendsToANewBrandColour();
    void windowManagerShowBringsTheWindowForward_data();
    void windowManagerShowBringsTheWindowForward();
    void versionInfoIsFixedAtBuildTime();

private:
    std::unique_ptr<test::ScratchHome> m_home;
};

namespace {

// A page or dialog route pushed without a QML host, remembering how its wait ended.
struct PushedRoute {
    // Stays false while the push is still being awaited, so it also tells whether the route is
    // open.
    bool popped = false;
    // Filled for dialogs only. It is invalid for a page, for a dialog still open, and for one
    // dismissed without a value.
    QVariant result;
};

// The record is taken by value: the suspended coroutine then shares ownership, and the record
// lives on even if the test drops its own pointer.
QCoro::Task<> pushDialogAndRecord(Navigator& navigator, QQmlComponent* component, Navigator::DialogOptions options,
                                  std::shared_ptr<PushedRoute> record) {
    // The result is stored before the flag, so whoever sees popped set can already read the
    // result.
    record->result = co_await navigator.pushDialog(component, {}, options);
    record->popped = true;
}

QCoro::Task<> pushPageAndRecord(Navigator& navigator, QQmlComponent* component, std::shared_ptr<PushedRoute> record) {
    co_await navigator.pushPage(component);
    record->popped = true;
}

// A null component is enough without a host, where only the route stack matters. An empty name
// makes an unnamed route.
std::shared_ptr<PushedRoute> pushDialog(Navigator& navigator, const QString& name = {},
                                        QQmlComponent* component = nullptr, bool dismissible = true) {
    auto record = std::make_shared<PushedRoute>();
    // The returned task is dropped on purpose. A QCoro task starts running at the call and carries
    // on without its handle, so the route is already on the stack when the record is returned.
    pushDialogAndRecord(navigator, component, {.name = name, .dismissible = dismissible}, record);
    return record;
}

std::shared_ptr<PushedRoute> pushPage(Navigator& navigator, QQmlComponent* component = nullptr) {
    auto record = std::make_shared<PushedRoute>();
    pushPageAndRecord(navigator, component, record);
    return record;
}

// Opens a destination as the screens do: a page, or a dismissible dialog.
QCoro::Task<> openAndRecord(Navigator& navigator, Navigator::Destination destination, bool isPage,
                            QVariantMap properties, std::shared_ptr<PushedRoute> record) {
    // The two pushes differ in what they give back: a page's wait yields nothing to keep, a
    // dialog's yields its result. Only one branch runs, so the properties are moved once.
    if (isPage)
        co_await navigator.pushPage(destination, std::move(properties));
    else
        record->result = co_await navigator.pushDialog(destination, std::move(properties), {});
    record->popped = true;
}

// The navigator's host above a bare home page, without the catalogue screens.
const QByteArray kNavigatorHost = "NavigatorHost { homePage: Item {} }";

// The button passes itself to popRouteOf, which finds the route by an item inside it, so this
// dialog closes with "closed" whatever lies above it. At 300 by 120 it leaves the window's corner
// free for the tests that press beside it.
const QByteArray kDialog = R"(
Rectangle {
    objectName: "testDialog"
    width: 300; height: 120
    Button { objectName: "closeButton"; text: "Close"; anchors.centerIn: parent
             onClicked: Navigator.popRouteOf(this, "closed") }
})";

// The engine is the component's parent and deletes it, so callers must not. The imports are put in
// front, which lets callers pass a bare QML object. Compile errors are not reported here; they
// show up as an item that never appears.
QQmlComponent* componentOf(QQmlEngine& engine, const QByteArray& qml) {
    auto* component = new QQmlComponent(&engine, &engine);
    component->setData("import QtQuick\nimport QtQuick.Controls\nimport Velbrook.Kiosk\n" + qml, QUrl());
    return component;
}

// The animations' clock while it lives: time moves only when the test moves it.
class ManualAnimationClock : public QAnimationDriver {
public:
    // Installing replaces the animation driver of the current thread, so the clock has to exist
    // before the animation under test starts.
    ManualAnimationClock() { install(); }
    // Gives real time back to the animations of the tests that follow.
    ~ManualAnimationClock() override { uninstall(); }
    // Moves the clock to this many milliseconds after the first animation started.
    void advanceTo(qint64 ms) {
        // Set before advance(), because the running animations read elapsed() during that call.
        m_elapsed = ms;
        advance();
    }
    qint64 elapsed() const override { return m_elapsed; }

private:
    // An absolute time, not a step: advanceTo(100) followed by advanceTo(200) ends at 200 ms, not
    // 300.
    qint64 m_elapsed = 0;
};

} // namespace

void TestAppShell::initTestCase() {
    m_home = std::make_unique<test::ScratchHome>();
}

void TestAppShell::windowSizeFollowsTheDisplay_data() {
    QTest::addColumn<QSize>("display");
    QTest::addColumn<QSize>("window");
    // The rows pin three cases: the preferred 1280x682 when the display holds it in both
    // directions, else the whole display if it reaches the minimum in both, else the minimum.
    QTest::newRow("retina display") << QSize(2880, 1800) << QSize(1280, 682);
    // Equality counts as fitting.
    QTest::newRow("exactly the preferred size") << QSize(1280, 682) << QSize(1280, 682);
    // 600 is below 682, so the preferred size is out, but it just meets the minimum height, and
    // the window takes the full 1440x600.
    QTest::newRow("too low for the preferred size") << QSize(1440, 600) << QSize(1440, 600);
    // One pixel short in width is enough to give up the preferred size, though the height would
    // do.
    QTest::newRow("too narrow for the preferred size") << QSize(1279, 900) << QSize(1279, 900);
    // The minimum wins even over the display: the window is 600 high on a display of 580.
    QTest::newRow("below the minimum") << QSize(1100, 580) << QSize(1024, 600);
    // The minimum replaces both sides together. Raising only the height would give 1920x600.
    QTest::newRow("wide but too low") << QSize(1920, 500) << QSize(1024, 600);
}

void TestAppShell::windowSizeFollowsTheDisplay() {
    QFETCH(QSize, display);
    QFETCH(QSize, window);
    UiSettingsModel settings;
    settings.kioskAppName = QStringLiteral("Self Service");
    const WindowOptions options = getDefaultWindowOptions(settings, display);
    QCOMPARE(options.size, window);
    QCOMPARE(options.minimumSize, QSize(1024, 600));
    QCOMPARE(options.title, QStringLiteral("Self Service"));
}

void TestAppShell::currentRouteNamesTheTopRoute() {
    Navigator navigator;
    QCOMPARE(navigator.getCurrentRoute(), std::optional<QString>(QStringLiteral("/")));
    pushPage(navigator);
    // An unnamed route on top yields no name at all; the "/" of the home page below does not show
    // through.
    QCOMPARE(navigator.getCurrentRoute(), std::nullopt);
    pushDialog(navigator, QString::fromLatin1(kLockedDeviceModalRoute));
    // The name is spelled out so that a changed constant fails here.
    QCOMPARE(navigator.getCurrentRoute(), std::optional<QString>(QStringLiteral("lockedDeviceModalRoute")));
}

void TestAppShell::redirectToHomeScreenStopsAtTheLockedDialog_data() {
    // Routes above the home page, bottom first: "page", "dialog", or a dialog's route name.
    QTest::addColumn<QStringList>("routes");
    // Counts the home page, so 1 means that everything above it is gone.
    QTest::addColumn<int>("remainingDepth");
    QTest::newRow("only the home page") << QStringList{} << 1;
    QTest::newRow("details page with a dialog above") << QStringList{"page", "dialog"} << 1;
    QTest::newRow("locked dialog above home") << QStringList{"lockedDeviceModalRoute"} << 2;
    QTest::newRow("page above the locked dialog") << QStringList{"lockedDeviceModalRoute", "page"} << 2;
    // Only the locked dialog stops the redirect; the missing-device dialog is popped like any
    // other route.
    QTest::newRow("missing dialog is popped") << QStringList{"missingDeviceModalRoute"} << 1;
    // Four routes with the home page. The top dialog goes, the locked one stops the popping, and
    // the page beneath it stays: 3.
    QTest::newRow("page, locked dialog, dialog") << QStringList{"page", "lockedDeviceModalRoute", "dialog"} << 3;
}

void TestAppShell::redirectToHomeScreenStopsAtTheLockedDialog() {
    QFETCH(QStringList, routes);
    QFETCH(int, remainingDepth);
    Navigator navigator;
    for (const QString& route : routes) {
        // Two words are reserved in the rows: "page", and "dialog" for a dialog without a name.
        // Any other text is used as the dialog's route name.
        if (route == QLatin1String("page"))
            pushPage(navigator);
        else
            pushDialog(navigator, route == QLatin1String("dialog") ? QString() : route);
    }
    navigator.redirectToHomeScreen();
    QCOMPARE(navigator.depth(), remainingDepth);
}

void TestAppShell::poppingAPageTellsThePageBelowIt() {
    Navigator navigator;
    // Connected before the first pop, since a spy records only what is emitted after it was made.
    QSignalSpy didPopNext(&navigator, &Navigator::didPopNext);
    pushPage(navigator);
    pushDialog(navigator);
    navigator.pop(); // a dialog: the page below is not told
    QCOMPARE(didPopNext.count(), 0);
    navigator.pop(); // the page: the home page below is told
    QCOMPARE(didPopNext.count(), 1);
    // The signal carries 0 when the home page, the bottom route, is the one told.
    QCOMPARE(didPopNext.at(0).at(0).toInt(), 0);
    navigator.pop(); // nothing above the home page: nothing happens
    QCOMPARE(navigator.depth(), 1);
    QCOMPARE(didPopNext.count(), 1);
}

void TestAppShell::pushesReturnWhenTheirRouteIsPopped() {
    Navigator navigator;
    const auto page = pushPage(navigator);
    const auto dialog = pushDialog(navigator);
    QVERIFY(!page->popped);
    // The value travels to the coroutine waiting on the top route, which resumes within this call;
    // that is why the checks below need no event loop.
    navigator.pop(QStringLiteral("confirmed"));
    QVERIFY(dialog->popped);
    QCOMPARE(dialog->result.toString(), QStringLiteral("confirmed"));
    QVERIFY(!page->popped);
    // A redirect must end the waits of the routes it removes, just as a single pop does.
    navigator.redirectToHomeScreen();
    QVERIFY(page->popped);
}

void TestAppShell::hostDrawsPagesAndDialogs() {
    test::UiFixture ui;
    QQuickItem* app = ui.load(kNavigatorHost);
    QVERIFY(app);
    Navigator& navigator = Navigator::of(app);
    QVERIFY(navigator.hasHost());

    const auto page = pushPage(navigator, componentOf(ui.engine(), "Item { objectName: \"testPage\" }"));
    // The item may not exist yet when the wait begins, so each try looks it up again and tests it
    // for null before asking whether it is visible.
    QTRY_VERIFY(ui.find("testPage") && ui.find("testPage")->isVisible());
    const auto dialog = pushDialog(navigator, {}, componentOf(ui.engine(), kDialog));
    QTRY_VERIFY(ui.find("testDialog") && ui.find("testDialog")->isVisible());
    // The home page, the page and the dialog.
    QCOMPARE(navigator.depth(), 3);
    QCOMPARE(navigator.currentContent(), ui.find("testDialog"));

    QVERIFY(ui.click("closeButton"));
    // The route is popped as part of the click, while its item may stay a little longer, hence a
    // plain check here and a wait for the item.
    QVERIFY(dialog->popped);
    QCOMPARE(dialog->result.toString(), QStringLiteral("closed"));
    QTRY_VERIFY(!ui.find("testDialog"));
    navigator.pop();
    QVERIFY(page->popped);
    QTRY_VERIFY(!ui.find("testPage"));
    QCOMPARE(navigator.depth(), 1);
}

void TestAppShell::onlyADimmedDialogDarkensThePageBehindIt_data() {
    QTest::addColumn<bool>("dimmed");
    QTest::newRow("dimmed") << true;
    QTest::newRow("transparent barrier") << false;
}

void TestAppShell::onlyADimmedDialogDarkensThePageBehindIt() {
    QFETCH(bool, dimmed);
    test::UiFixture ui;
    QQuickItem* app = ui.load("NavigatorHost { homePage: Rectangle { color: \"white\" } }");
    QVERIFY(app);
    Navigator& navigator = Navigator::of(app);
    auto record = std::make_shared<PushedRoute>();
    // Calls the coroutine directly because the shorter helper has no dimmed setting. Dismissible
    // is left at its default, which the press at the end of the test relies on.
    pushDialogAndRecord(navigator, componentOf(ui.engine(), kDialog), {.dimmed = dimmed}, record);
    QTRY_VERIFY(ui.find("testDialog") && ui.find("testDialog")->isVisible());
    const QPoint beside(10, 10); // far from the centred dialog
    // The darkening is waited for, as it may come in gradually. White has lightness 255, so a 40%
    // black barrier would give 153 and pass the limit of 160.
    if (dimmed)
        QTRY_VERIFY(ui.grab().pixelColor(beside).lightness() < 160);
    else
        QCOMPARE(ui.grab().pixelColor(beside), QColor(Qt::white));
    // Modal either way: a press beside it reaches the dialog's barrier, not the page.
    QTest::mouseClick(ui.window(), Qt::LeftButton, {}, beside);
    QTRY_VERIFY(record->popped);
}

void TestAppShell::pressOutsideADismissibleDialogPopsItsRoute() {
    test::UiFixture ui;
    QQuickItem* app = ui.load(kNavigatorHost);
    QVERIFY(app);
    Navigator& navigator = Navigator::of(app);
    // The last argument makes this dialog non-dismissible, so the press in the corner must leave
    // it open.
    const auto locked = pushDialog(navigator, QString::fromLatin1(kLockedDeviceModalRoute),
                                   componentOf(ui.engine(), kDialog), false);
    QTRY_VERIFY(ui.find("testDialog") && ui.find("testDialog")->isVisible());
    QTest::mouseClick(ui.window(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!locked->popped);

    // Opened above the locked dialog, so the next press meets this one's barrier first.
    const auto dismissible = pushDialog(navigator, {}, componentOf(ui.engine(), "Rectangle { objectName: \"other\"; width: 100; height: 50 }"));
    QTRY_VERIFY(ui.find("other") && ui.find("other")->isVisible());
    QTest::mouseClick(ui.window(), Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_VERIFY(dismissible->popped);
    // A press outside brings no value, unlike a button that pops with one.
    QVERIFY(!dismissible->result.isValid());
    QCOMPARE(navigator.getCurrentRoute(), std::optional<QString>(QStringLiteral("lockedDeviceModalRoute")));
    QTRY_VERIFY(!ui.find("other"));
    // The same press popped the dismissible dialog through its closing: by now it would have popped
    // the locked one as well.
    QVERIFY(!locked->popped);
    QVERIFY(ui.find("testDialog"));
}

void TestAppShell::dialogButtonPopsItsOwnRouteOnly() {
    test::UiFixture ui;
    QQuickItem* app = ui.load(kNavigatorHost);
    QVERIFY(app);
    Navigator& navigator = Navigator::of(app);
    const auto first = pushDialog(navigator, {}, componentOf(ui.engine(), kDialog));
    QTRY_VERIFY(ui.find("closeButton"));
    // Kept from before the second dialog opens, so that it surely belongs to the lower one.
    auto* firstButton = ui.find("closeButton");
    const auto second = pushDialog(navigator, {}, componentOf(ui.engine(), "Rectangle { objectName: \"second\"; width: 100; height: 50 }"));
    QTRY_VERIFY(ui.find("second"));
    // The lower dialog closes itself (say, on a timer) while another is open above it.
    navigator.popRouteOf(firstButton, QStringLiteral("closed"));
    QVERIFY(first->popped);
    QVERIFY(!second->popped);
    // The home page and the second dialog remain; the first was taken out from between them.
    QCOMPARE(navigator.depth(), 2);
    QCOMPARE(navigator.currentContent(), ui.find("second"));
}

// Every destination the navigator knows, opened in the whole frame: the host draws it, without
// a warning. A new destination with no file in the host, or one that does not compile, fails here, not
// when first opened.
void TestAppShell::hostDrawsEveryDestination_data() {
    QTest::addColumn<Navigator::Destination>("destination");
    QTest::addColumn<QVariantMap>("properties");

    // What the screens hand the destinations that need it.
    const QHash<Navigator::Destination, QVariantMap> properties{
        {Navigator::FilesetDetailsPage, {{"filesetId", 101}}},
        {Navigator::LockedDeviceDialog, {{"isMissing", false}}},
        {Navigator::ConfirmUninstallDialog, {{"filesetTitle", "Editor"}}},
        {Navigator::InstallationFailedDialog,
         {{"filesetTitle", "Editor"},
          {"message", QVariantMap{{"title", "Installation failed"}, {"description", "Disk full"}}}}},
        {Navigator::VppLicenseNeededDialog,
         {{"filesetTitle", "Editor"},
          {"message", QVariantMap{{"title", "Licence"}, {"description", "None left"}, {"note", "Ask"}}}}},
        {Navigator::NotificationDialog, {{"title", "Maintenance"}, {"author", "IT"}, {"body", "Tonight"}}},
    };
    // Reading the enum's own keys gives a new destination its row without an edit here.
    const QMetaEnum destinations = QMetaEnum::fromType<Navigator::Destination>();
    for (int i = 0; i < destinations.keyCount(); ++i) {
        // Goes through value(i) because a key's index need not equal its number.
        const auto destination = Navigator::Destination(destinations.value(i));
        // A destination missing from the table above gets an empty map.
        QTest::newRow(destinations.key(i)) << destination << properties.value(destination);
    }
}

void TestAppShell::hostDrawsEveryDestination() {
    QFETCH(Navigator::Destination, destination);
    QFETCH(QVariantMap, properties);
    const QByteArray name = QMetaEnum::fromType<Navigator::Destination>().valueToKey(destination);
    // The ending decides below whether the destination is pushed as a page or a dialog; a key with
    // neither ending would be opened as a dialog.
    QVERIFY2(name.endsWith("Page") || name.endsWith("Dialog"), "a destination is named for what it is");
    // Must come before the app is loaded, since only later warnings are caught.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("navigator host draws no")));

    // Declared before the fixture that uses it, so it is destroyed after it.
    test::FakeServerApi api;
    // The variable has to hold the root of the source tree, as the catalogue is read from there.
    api.loadCatalogue(qEnvironmentVariable("KIOSK_SOURCE_DIR") + QStringLiteral("/tests/home/home.json"));
    test::UiFixture ui(api);
    QQuickItem* app = ui.loadApp();
    QVERIFY(app);
    Navigator& navigator = Navigator::of(app);
    QTRY_VERIFY(ui.find("homeBody"));
    // Taken once the home screen is up, so the checks below compare against it and not against a
    // fixed number.
    const int depth = navigator.depth();

    auto record = std::make_shared<PushedRoute>();
    openAndRecord(navigator, destination, name.endsWith("Page"), properties, record);
    QCOMPARE(navigator.depth(), depth + 1);
    // The host may draw it later than the push (a page loaded on demand).
    QTRY_VERIFY2(qobject_cast<QQuickItem*>(navigator.currentContent()), "the host drew nothing for it");
    // The pointer is used without a null check because the wait above leaves the test if there is
    // no item.
    QTRY_VERIFY(qobject_cast<QQuickItem*>(navigator.currentContent())->isVisible());

    navigator.pop();
    QTRY_VERIFY(record->popped);
    QCOMPARE(navigator.depth(), depth);
}

void TestAppShell::registryHandsOutOneInstancePerService() {
    test::UiFixture ui;
    ServiceRegistry& registry = ui.registry();
    // Compares addresses: two calls must return the very same object, not two equal ones.
    QCOMPARE(&registry.openUrlService(), &registry.openUrlService());
    QCOMPARE(&registry.packageInfoService(), &registry.packageInfoService());
    QCOMPARE(&registry.vppInvites(), &registry.vppInvites());
    // The cast gives both sides the same pointer type, which QCOMPARE needs.
    QCOMPARE(&registry.serverApi(), static_cast<ServerApi*>(&ui.api()));
    // Two screens of one engine reach the same registry.
    QQuickItem* first = ui.load("Item {}");
    QQuickItem* second = ui.load("Item {}");
    QCOMPARE(&ServiceRegistry::of(first), &ServiceRegistry::of(second));
    QCOMPARE(&ServiceRegistry::of(first).openUrlService(), &registry.openUrlService());
}

void TestAppShell::themeBlendsToANewBrandColour() {
    // Declared before the theme, so it is in place when the blend starts and is removed only after
    // the theme is gone.
    ManualAnimationClock clock;
    ThemeObject theme;
    const auto primary = [&theme] { return theme.primary(); };
    const QColor before = primary();
    const QColor brand(0x0B, 0x7A, 0x3E);
    // The expected colours are worked out directly from a light theme of the new brand, apart from
    // the blend.
    const ThemeColors target = ThemeColors::of(LightTheme(brand).theme());
    // How far the primary colour has gone from the old colour to the new one, read on the channel
    // that changes most.
    const auto channels = [](const QColor& c) { return std::array{c.red(), c.green(), c.blue()}; };
    const std::array from = channels(before);
    const std::array to = channels(brand);
    size_t widest = 0;
    for (size_t i = 1; i < to.size(); ++i)
        if (qAbs(to[i] - from[i]) > qAbs(to[widest] - from[widest]))
            widest = i;
    // Keeps the division below away from zero and the reading fine enough: with a span of at least
    // 41, one step of the channel is under 0.025, within the tolerance of 0.05.
    QVERIFY(qAbs(to[widest] - from[widest]) > 40);
    // Gives 0 at the old colour and 1 at the new one, whichever way the channel moves. From 200 to
    // 122, a reading of 161 gives -39 / -78 = 0.5.
    const auto progress = [&] {
        return double(channels(primary())[widest] - from[widest]) / (to[widest] - from[widest]);
    };

    theme.setPrimaryColor(brand);
    // The animation starts the clock from the event loop, not necessarily within the setter, so
    // moving time before this wait could miss it.
    QTRY_VERIFY(clock.isRunning());
    // The clock runs but still stands at 0, so nothing may have changed yet.
    QCOMPARE(primary(), before);
    // 100 of the 200 ms in, the colour is half-way; a blend of another length is not.
    clock.advanceTo(100);
    QVERIFY2(qAbs(progress() - 0.5) < 0.05, qPrintable(QString::number(progress())));
    clock.advanceTo(200);
    // Compared as 8-bit values, since QColor's own equality also looks at the finer 16-bit
    // channels and the colour spec.
    QCOMPARE(primary().rgba(), brand.rgba());
    // Every colour of the theme must arrive, not just the primary; the member's name is the
    // failure message.
    for (const auto& [name, member] : ThemeColors::members())
        QVERIFY2((theme.colors().*member).rgba() == (target.*member).rgba(), name);
}

void TestAppShell::windowManagerShowBringsTheWindowForward_data() {
    QTest::addColumn<bool>("shown");
    QTest::addColumn<Qt::WindowStates>("states");
    QTest::addColumn<Qt::WindowStates>("expectedStates");

    // Typed as the flag set because a row's values must match the column type exactly; the bare
    // enumerator would not.
    const Qt::WindowStates normal(Qt::WindowNoState);
    QTest::newRow("hidden") << false << normal << normal;
    QTest::newRow("behind another window") << true << normal << normal;
    QTest::newRow("minimised") << true << Qt::WindowStates(Qt::WindowMinimized) << normal;
    QTest::newRow("minimised, then hidden") << false << Qt::WindowStates(Qt::WindowMinimized) << normal;
    // Only the minimised flag is cleared, so the window comes back maximised and not at its normal
    // size.
    QTest::newRow("maximised, then minimised")
        << true << (Qt::WindowMaximized | Qt::WindowMinimized) << Qt::WindowStates(Qt::WindowMaximized);
}

void TestAppShell::windowManagerShowBringsTheWindowForward() {
    QFETCH(bool, shown);
    QFETCH(Qt::WindowStates, states);
    QFETCH(Qt::WindowStates, expectedStates);

    QQuickWindow window;
    DesktopWindowManager manager(&window);
    // Set before the window is shown, so that it appears in this state at once.
    window.setWindowStates(states);
    window.setVisible(shown);
    // Another window has the focus, as the user's work in another app would.
    QQuickWindow other;
    other.show();
    // Without this wait the window under test might still be active, and the last check would
    // prove nothing.
    QTRY_VERIFY(other.isActive());

    // Runs the event loop until the task has finished, so visibility and state can be checked
    // straight after.
    QCoro::waitFor(manager.show());
    QVERIFY(window.isVisible());
    QCOMPARE(window.windowStates(), expectedStates);
    // Waited for, because the window system hands over the focus in its own time.
    QTRY_VERIFY(window.isActive());
}

void TestAppShell::versionInfoIsFixedAtBuildTime() {
    test::UiFixture ui;
    VersionInfo info;
    bool done = false;
    // Everything comes in as parameters, not captures: the lambda object is gone after this
    // statement, and a suspended coroutine would be left with dangling captures.
    [](PackageInfoService& service, VersionInfo& out, bool& finished) -> QCoro::Task<> {
        out = co_await service.getVersionInfo();
        finished = true;
    }(ui.registry().packageInfoService(), info, done);
    // Checked without running the event loop, so the service has to answer without suspending.
    QVERIFY(done);
    QCOMPARE(info.version, QStringLiteral("2.0.0"));
    // Exactly eight lowercase hex digits; the anchors rule out a longer revision or a suffix.
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{8}$")).match(info.sourceRevision).hasMatch(),
             qPrintable(info.sourceRevision));
}

// The class with Q_OBJECT is declared in a source file, so its moc output has to be included after
// this line.
QTEST_MAIN(TestAppShell)
#include "tst_app_shell.moc"
