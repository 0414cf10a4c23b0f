// The tray icon's life cycle against a recording tray facility, what a click on it does to the
// app's window, the kiosk outliving its closed window, and the drawing of the template icon.

#include "common/log_capture.h"
#include "data/default_ui_settings.h"
#include "screens/kiosk_app.h"
#include "services/tray/desktop_system_tray.h"
#include "services/tray/system_tray_facility.h"
#include "themes/light_theme.h"

#include <QQuickWindow>
#include <QSystemTrayIcon>
#include <QTest>
#include <functional>
#include <map>

#include <QCoro/QCoroTask>

using namespace kiosk;

// Lets the activation column of click_data and its QFETCH carry the enum. It stands at global
// scope because the macro specialises a template.
Q_DECLARE_METATYPE(kiosk::TrayActivation)

namespace {

// Records every request in the form "create #1 'Name' 44x44 template"; tray ids are replaced by
// their order of creation so the rows can name them.
class RecordingTrayFacility : public TrayFacility {
public:
    void createTray(const QString& trayId, const QImage& image, const QString& tooltip, bool templateMode,
                    const QColor& badge) override {
        // Counted before the insertion, so the first icon gets 1. Entries are not erased on
        // removal, which keeps the numbers unique and lets a later request still name a removed
        // icon.
        const int number = int(m_numbers.size()) + 1;
        // Has to come before record(), which looks the number up; the other way round a creation
        // would be written as "#?".
        m_numbers.emplace(trayId, number);
        record(QStringLiteral("create"), trayId, image, tooltip, templateMode, badge);
    }
    void updateTray(const QString& trayId, const QImage& image, const QString& tooltip, bool templateMode,
                    const QColor& badge) override {
        record(QStringLiteral("update"), trayId, image, tooltip, templateMode, badge);
    }
    void removeTray(const QString& trayId) override {
        calls.append(QStringLiteral("remove #%1").arg(numberOf(trayId)));
    }
    // The tray id of the icon created n-th (from 1).
    QString trayId(int number) const {
        for (const auto& [id, n] : m_numbers)
            if (n == number)
                return id;
        return {};
    }

    QStringList calls;

private:
    QString numberOf(const QString& trayId) const {
        const auto found = m_numbers.find(trayId);
        // An id that was never created shows as "?", so a stray update or removal turns up as a
        // readable difference in the list of calls.
        return found == m_numbers.end() ? QStringLiteral("?") : QString::number(found->second);
    }
    void record(const QString& kind, const QString& trayId, const QImage& image, const QString& tooltip,
                bool templateMode, const QColor& badge) {
        calls.append(QStringLiteral("%1 #%2 '%3' %4x%5 %6")
                         .arg(kind, numberOf(trayId), tooltip)
                         .arg(image.width())
                         .arg(image.height())
                         .arg(templateMode ? QStringLiteral("template") : QStringLiteral("colour")));
        // The text in calls leaves the badge out, so the lifecycle rows need not mention it.
        // Tooltip and badge of the latest create or update are kept here for
        // activityTooltipAndBadge; a removal leaves them as they were.
        lastTooltip = tooltip;
        lastBadge = badge;
    }

public:
    QString lastTooltip;
    QColor lastBadge;

private:

    std::map<QString, int> m_numbers;
};

// Settings "A" and "B" differ by name; a trailing "+colour" asks for the colour icon.
UiSettingsModel settingsNamed(const QString& name) {
    // "A+colour" splits into "A" and "colour" and gives "Kiosk A" with the colour icon. Without
    // the suffix the flag is set to false, whatever the default settings say. The brand colour
    // stays the default one, which activityTooltipAndBadge relies on.
    UiSettingsModel settings = defaultUiSettingsData();
    const QStringList parts = name.split(QLatin1Char('+'));
    settings.kioskAppName = QStringLiteral("Kiosk ") + parts.first();
    settings.useColorTrayIcon = parts.contains(QStringLiteral("colour"));
    return settings;
}

// The app root's state on a hidden window, its icon (#1) in a recording tray.
struct AppWithTray {
    // The order of the members matters. The window comes first and so is destroyed last, after the
    // state that was given a pointer to it.
    QQuickWindow window;
    // Must stand before state, whose initialiser takes its address. From there on the unique_ptr
    // owns the object and this reference is only for looking at it; do not delete it here.
    RecordingTrayFacility& tray = *new RecordingTrayFacility; // handed to the state just below
    KioskAppState state{std::unique_ptr<TrayFacility>(&tray)};

    AppWithTray() {
        state.setWindow(&window);
        // A new tray is visible but waits for settings, so this call creates the icon. trayId(1)
        // is therefore valid once the constructor has run.
        state.tray().setUiSettings(settingsNamed(QStringLiteral("A")));
    }
};

} // namespace

// The class keeps no data: a test builds the tray, window and images it needs, so neither tests
// nor rows depend on what ran before.
class TestSystemTray : public QObject {
    Q_OBJECT

private slots:
    void lifecycle_data();
    void lifecycle();
    void click_data();
    void click();
    void closingTheWindowKeepsTheKioskRunning_data();
    void closingTheWindowKeepsTheKioskRunning();
    void templateImageTakesColourKeepsAlpha();
    void missingTrayIsReportedOnce();
    void activityTooltipAndBadge_data();
    void activityTooltipAndBadge();
    void badgeDrawnOverTheIcon();
};

void TestSystemTray::lifecycle_data() {
    // Steps: "show", "hide", "settings X", "turn" (one turn of the event loop), and checks
    // "created=0/1" and "calls=N" at that moment.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expectedCalls");
    QTest::addColumn<bool>("created");

    const QString createA = QStringLiteral("create #1 'Kiosk A' 44x44 template");
    // An icon needs both the wish to be visible and settings; as long as one is missing nothing
    // may reach the facility. The checks in the middle prove that showing alone was not enough.
    QTest::newRow("visible before settings creates nothing")
        << QStringList{"hide", "show", "created=0", "calls=0", "settings A"} << QStringList{createA} << true;
    QTest::newRow("first settings create the icon")
        << QStringList{"settings A", "created=1"} << QStringList{createA} << true;
    // The third step changes only the colour flag and still causes no request. A changed flag thus
    // shows when something else, such as the name, makes the icon be drawn again.
    QTest::newRow("equal settings do nothing, the colour flag takes no part")
        << QStringList{"settings A", "settings A", "settings A+colour", "turn"} << QStringList{createA} << true;
    QTest::newRow("changed settings update the icon")
        << QStringList{"settings A", "settings B"}
        << QStringList{createA, "update #1 'Kiosk B' 44x44 template"} << true;
    // created() turns false at once, while the facility hears of it later: "calls=1" still counts
    // only the creation, and the removal arrives with the loop turn.
    QTest::newRow("hide: not created at once, removed after one loop turn")
        << QStringList{"settings A", "hide", "created=0", "calls=1", "turn"}
        << QStringList{createA, "remove #1"} << false;
    // The pending removal belongs to the old icon and is not called off. The new icon gets an id
    // of its own, so the late "remove #1" cannot take it away.
    QTest::newRow("shown again before the removal: a new icon, the old one goes")
        << QStringList{"settings A", "hide", "show", "created=1", "turn"}
        << QStringList{createA, "create #2 'Kiosk A' 44x44 template", "remove #1"} << true;
    // The second hide finds no icon to remove, and settings that arrive while hidden must not
    // bring one back.
    QTest::newRow("hidden twice removes once")
        << QStringList{"settings A", "hide", "turn", "hide", "settings B", "turn"}
        << QStringList{createA, "remove #1"} << false;
    QTest::newRow("not wanted: settings create nothing")
        << QStringList{"hide", "settings A", "settings B", "turn"} << QStringList{} << false;
    QTest::newRow("wanted again after settings")
        << QStringList{"hide", "settings A", "show"} << QStringList{createA} << true;
    QTest::newRow("showing a shown icon does nothing")
        << QStringList{"settings A", "show", "turn"} << QStringList{createA} << true;
    QTest::newRow("colour icon keeps its colours, also on update")
        << QStringList{"settings A+colour", "settings B+colour"}
        << QStringList{"create #1 'Kiosk A' 44x44 colour", "update #1 'Kiosk B' 44x44 colour"} << true;
}

void TestSystemTray::lifecycle() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expectedCalls);
    QFETCH(bool, created);

    auto facility = std::make_unique<RecordingTrayFacility>();
    // Taken before the pointer is moved away. Moving a unique_ptr leaves the object where it is,
    // so the reference stays good for as long as the tray lives.
    RecordingTrayFacility& recorder = *facility;
    // The callback does nothing in this test; what a click does is tested with the whole app state
    // in click().
    DesktopSystemTray tray(std::move(facility), [] {});
    // The starting point that the rows build on: wanted from the beginning, but not yet created.
    QVERIFY(tray.visible());
    QVERIFY(!tray.created());

    for (const QString& step : steps) {
        if (step == QLatin1String("show")) {
            tray.setVisible(true);
        } else if (step == QLatin1String("hide")) {
            tray.setVisible(false);
        } else if (step.startsWith(QLatin1String("settings "))) {
            // "settings " is nine characters long; the rest names the settings.
            tray.setUiSettings(settingsNamed(step.mid(9)));
        } else if (step == QLatin1String("turn")) {
            // Runs what the tray put off to the event loop. A row that expects a removal needs
            // this step after its "hide", as nothing else here runs the loop.
            QCoreApplication::processEvents();
        } else if (step.startsWith(QLatin1String("created="))) {
            QVERIFY2(tray.created() == step.endsWith(QLatin1Char('1')), qPrintable(step));
        } else if (step.startsWith(QLatin1String("calls="))) {
            // Compares the number of requests made so far and prints them on failure. This is what
            // shows a request as postponed; the final list alone could not tell when it came.
            QVERIFY2(recorder.calls.size() == step.mid(6).toInt(), qPrintable(recorder.calls.join(" | ")));
        } else {
            // A misspelt step fails the row, where skipping it could leave a check undone.
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }
    // Order counts as well as content, for example a new icon's creation before the old one's
    // removal.
    QCOMPARE(recorder.calls, expectedCalls);
    QCOMPARE(tray.created(), created);
}

void TestSystemTray::click_data() {
    QTest::addColumn<TrayActivation>("activation");
    QTest::addColumn<bool>("minimised"); // shown minimised; otherwise never shown
    QTest::addColumn<bool>("windowShown");

    // Only the single click brings up the window. The other activations must leave it as it was,
    // whether hidden or minimised.
    QTest::newRow("click, hidden window") << TrayActivation::click << false << true;
    QTest::newRow("click, minimised window") << TrayActivation::click << true << true;
    QTest::newRow("double click") << TrayActivation::doubleClick << false << false;
    QTest::newRow("double click, minimised window") << TrayActivation::doubleClick << true << false;
    QTest::newRow("context menu") << TrayActivation::contextMenu << false << false;
    QTest::newRow("middle click") << TrayActivation::middleClick << false << false;
    QTest::newRow("other") << TrayActivation::other << false << false;
}

void TestSystemTray::click() {
    QFETCH(TrayActivation, activation);
    QFETCH(bool, minimised);
    QFETCH(bool, windowShown);

    AppWithTray app;
    if (minimised)
        app.window.showMinimized();
    // Stands in for the desktop reporting a click on the first icon. The checks follow without a
    // turn of the event loop, so the window has to react before the emit returns.
    emit app.tray.activated(app.tray.trayId(1), activation);
    if (windowShown) {
        QVERIFY(app.window.isVisible());
        // Visible alone would not do, as a minimised window counts as visible too; the state must
        // be back to normal.
        QCOMPARE(app.window.windowStates(), Qt::WindowNoState);
    } else {
        // Nothing may have changed: a window that was shown minimised is still visible and
        // minimised, and one that was never shown is still hidden.
        QCOMPARE(app.window.isVisible(), minimised);
        QCOMPARE(app.window.windowStates().testFlag(Qt::WindowMinimized), minimised);
    }
}

void TestSystemTray::closingTheWindowKeepsTheKioskRunning_data() {
    QTest::addColumn<bool>("byTheUser"); // the window's own close, as from its title bar
    QTest::newRow("window manager's close") << false;
    QTest::newRow("user closes the window") << true;
}

void TestSystemTray::closingTheWindowKeepsTheKioskRunning() {
    QFETCH(bool, byTheUser);

    AppWithTray app;
    app.window.show();
    // A close quits the application only inside its own event loop, by a quit event it posts then;
    // that event is handled in the loop's next turn. The loop is ended with stillRunning a turn
    // later still, so a quit would end it first, with 0.
    constexpr int stillRunning = 42;
    // Receiver of the queued steps. Qt drops queued calls whose receiver is gone, so none of them
    // can run after this function has returned.
    QObject turns;
    const auto nextTurn = [&turns](std::function<void()> step) {
        // The queued connection is essential: a direct call would run the step at once, inside the
        // one before it.
        QMetaObject::invokeMethod(&turns, std::move(step), Qt::QueuedConnection);
    };
    // Queued before exec() so that the close happens inside the running loop. The lambdas capture
    // locals by reference, which is sound because exec() returns before they go out of scope.
    nextTurn([&] {
        if (byTheUser)
            app.window.close();
        else
            QCoro::waitFor(app.state.windowManager()->close());
        // Queued after the close, so a quit event posted by it is ahead in the queue. The first
        // step only queues the second, and the second ends the loop with 42.
        nextTurn([&] { nextTurn([] { QCoreApplication::exit(stillRunning); }); });
    });
    QCOMPARE(QCoreApplication::exec(), stillRunning);
    // Without this the test would also pass if the close had done nothing at all.
    QVERIFY(!app.window.isVisible());

    // It comes back at a click on the tray icon.
    emit app.tray.activated(app.tray.trayId(1), TrayActivation::click);
    QVERIFY(app.window.isVisible());
}

void TestSystemTray::templateImageTakesColourKeepsAlpha() {
    // Different colours and alphas in, one colour out with the same alphas.
    QImage icon(4, 1, QImage::Format_ARGB32);
    // The four pixels cover opaque, half-transparent and clear, and the white one shows that a
    // light source colour is replaced like a dark one.
    icon.setPixelColor(0, 0, QColor(255, 0, 0, 255));
    icon.setPixelColor(1, 0, QColor(0, 0, 255, 128));
    icon.setPixelColor(2, 0, QColor(0, 255, 0, 0));
    icon.setPixelColor(3, 0, QColor(255, 255, 255, 255));
    const QColor panelText(20, 200, 90);

    const QImage drawn = templateTrayImage(icon, panelText);
    QCOMPARE(drawn.size(), icon.size());
    for (int x = 0; x < icon.width(); ++x) {
        const QColor in = icon.pixelColor(x, 0);
        const QColor out = drawn.pixelColor(x, 0);
        // One step of slack for the rounding of partly transparent pixels.
        QVERIFY2(qAbs(out.alpha() - in.alpha()) <= 1, qPrintable(QString::number(x)));
        // An opaque pixel must have the exact colour. A partly transparent one may be off by 2 per
        // channel through rounding, and for a clear pixel the colour is not checked, since it
        // cannot be seen.
        if (in.alpha() == 255)
            QCOMPARE(out, panelText);
        else if (in.alpha() > 0)
            QVERIFY2(qAbs(out.red() - panelText.red()) <= 2 && qAbs(out.green() - panelText.green()) <= 2 &&
                         qAbs(out.blue() - panelText.blue()) <= 2,
                     qPrintable(out.name(QColor::HexArgb)));
    }

    // The app's own icon has a shape: some pixels drawn, some clear.
    const QImage trayIcon = trayIconImage(defaultUiSettingsData());
    QCOMPARE(trayIcon.size(), QSize(44, 44));
    QVERIFY(trayIcon.hasAlphaChannel());
    const QImage drawnIcon = templateTrayImage(trayIcon, panelText);
    // The icon has 44 × 44 = 1936 pixels. Asking for more than 100 of both kinds rules out an
    // empty image and a filled square, without tying the test to the exact drawing.
    int opaque = 0, clear = 0;
    for (int y = 0; y < drawnIcon.height(); ++y)
        for (int x = 0; x < drawnIcon.width(); ++x) {
            const int alpha = drawnIcon.pixelColor(x, y).alpha();
            opaque += alpha == 255;
            clear += alpha == 0;
            QCOMPARE(alpha, trayIcon.pixelColor(x, y).alpha());
        }
    QVERIFY(opaque > 100);
    QVERIFY(clear > 100);
}

void TestSystemTray::missingTrayIsReportedOnce() {
    // With a real tray the facility would have no reason to log the message, so the test makes
    // sense only on a desktop without one, such as a headless build machine.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        QSKIP("this desktop has a tray");
    // Set up before the facility, so that a message logged during its construction would be caught
    // too.
    test::LogCapture capture;
    SystemTrayFacility facility;
    const QImage icon = trayIconImage(defaultUiSettingsData());
    // Two icons and each kind of request, yet one message is expected: the report is made once per
    // facility, not per icon or call.
    facility.createTray(QStringLiteral("one"), icon, QStringLiteral("Kiosk"), true, {});
    facility.updateTray(QStringLiteral("one"), icon, QStringLiteral("Kiosk B"), true, {});
    facility.removeTray(QStringLiteral("one"));
    facility.createTray(QStringLiteral("two"), icon, QStringLiteral("Kiosk"), false, {});
    QCOMPARE(capture.messages(), QStringList{QStringLiteral("[tray] No system tray available on this desktop")});
}

void TestSystemTray::activityTooltipAndBadge_data() {
    // Steps: "activity <running> <updates>", "failure <title>", "open" (the user shows the window),
    // "minimise".
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<QString>("badge"); // "", "primary" or "error": the colour the icon was drawn with

    // Lines for zero counts are left out, and a count of one takes the singular. Running
    // installations alone give no badge, available updates give the primary colour, and a failure
    // outranks both.
    QTest::newRow("nothing going on") << QStringList{} << QStringLiteral("Kiosk A") << QString();
    QTest::newRow("one installation running, no badge")
        << QStringList{"activity 1 0"} << QStringLiteral("Kiosk A\n1 installation running") << QString();
    QTest::newRow("several running, updates available")
        << QStringList{"activity 3 2"} << QStringLiteral("Kiosk A\n3 installations running\n2 updates available")
        << QStringLiteral("primary");
    QTest::newRow("one update") << QStringList{"activity 0 1"} << QStringLiteral("Kiosk A\n1 update available")
                                << QStringLiteral("primary");
    QTest::newRow("failure comes first, in the error colour")
        << QStringList{"activity 1 2", "failure Photo Editor"}
        << QStringLiteral("Kiosk A\nInstallation failed: Photo Editor\n1 installation running\n2 updates available")
        << QStringLiteral("error");
    QTest::newRow("the latest failure is named")
        << QStringList{"failure Photo Editor", "failure Screen Reader"}
        << QStringLiteral("Kiosk A\nInstallation failed: Screen Reader") << QStringLiteral("error");
    // Only the failure is forgotten; the updates are still there, so the badge falls back from the
    // error colour to the primary one.
    QTest::newRow("opening the window clears the failure")
        << QStringList{"activity 0 2", "failure Photo Editor", "open"}
        << QStringLiteral("Kiosk A\n2 updates available") << QStringLiteral("primary");
    // showMinimized() makes the window visible as far as Qt is concerned, so visibility alone must
    // not count as the user having seen the failure.
    QTest::newRow("a minimised window is not seen")
        << QStringList{"failure Photo Editor", "minimise"}
        << QStringLiteral("Kiosk A\nInstallation failed: Photo Editor") << QStringLiteral("error");
    // A new activity replaces the earlier counts and is not added to them.
    QTest::newRow("everything settled again")
        << QStringList{"activity 2 1", "activity 0 0"} << QStringLiteral("Kiosk A") << QString();
}

void TestSystemTray::activityTooltipAndBadge() {
    QFETCH(QStringList, steps);
    QFETCH(QString, tooltip);
    QFETCH(QString, badge);

    AppWithTray app;
    for (const QString& step : steps) {
        const QStringList words = step.split(QLatin1Char(' '));
        // The counts are single words, but a title may contain spaces: it is cut from the whole
        // step after the eight characters of "failure ", which keeps "Photo Editor" in one piece.
        if (words[0] == QLatin1String("activity"))
            app.state.tray().setActivity(words[1].toInt(), words[2].toInt());
        else if (words[0] == QLatin1String("failure"))
            app.state.tray().setUnseenFailure(step.mid(8));
        else if (words[0] == QLatin1String("open"))
            app.window.show();
        else if (words[0] == QLatin1String("minimise"))
            app.window.showMinimized();
        else
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
    QCOMPARE(app.state.tray().tooltip(), tooltip);
    // What reached the tray: the last request carries the tooltip and the badge's colour.
    QCOMPARE(app.tray.lastTooltip, tooltip);
    // Built from the same brand colour as the app's settings, so the expected badge follows the
    // theme and is not a fixed value here.
    const LightTheme theme(settingsNamed(QStringLiteral("A")).primaryColor);
    const ColorScheme& scheme = theme.theme().colorScheme;
    // A row without a badge expects an invalid QColor, which is how the tray asks the facility for
    // none.
    const QColor expected = badge == QLatin1String("primary") ? scheme.primary
                            : badge == QLatin1String("error") ? scheme.error
                                                             : QColor();
    QCOMPARE(app.tray.lastBadge, expected);
}

void TestSystemTray::badgeDrawnOverTheIcon() {
    const QImage icon = templateTrayImage(trayIconImage(defaultUiSettingsData()), Qt::black);
    const QColor red(220, 30, 40);
    const QImage badged = badgedTrayImage(icon, red);
    QCOMPARE(badged.size(), icon.size());
    // An invalid colour means no badge, and the icon must come back unchanged.
    QCOMPARE(badgedTrayImage(icon, QColor()), icon);

    // The dot's centre sits in the top right corner, in the badge colour.
    const int diameter = icon.width() / 3;
    // For the 44-pixel icon the diameter is 44 / 3 = 14, so the centre lies at x = 44 - 7 - 2 = 35
    // and y = 7 + 2 = 9. The dot keeps 2 pixels from the edges and stays well clear of the lower
    // left quarter compared below.
    const QPoint centre(icon.width() - diameter / 2 - 2, diameter / 2 + 2);
    QCOMPARE(badged.pixelColor(centre), red);
    // The lower left half of the icon is untouched.
    for (int y = icon.height() / 2; y < icon.height(); ++y)
        for (int x = 0; x < icon.width() / 2; ++x)
            QCOMPARE(badged.pixelColor(x, y).rgba(), icon.convertToFormat(badged.format()).pixelColor(x, y).rgba());
}

// The tests open Quick windows, which need a GUI application object; the guiless variant would not
// do.
QTEST_MAIN(TestSystemTray)
#include "tst_system_tray.moc"
