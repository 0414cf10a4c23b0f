// The tray icon's life cycle against a recording tray facility, the click handling, and the
// drawing of the template icon.

#include "common/log_capture.h"
#include "data/default_ui_settings.h"
#include "services/tray/desktop_system_tray.h"
#include "services/tray/system_tray_facility.h"

#include <QSystemTrayIcon>
#include <QTest>
#include <map>

using namespace kiosk;

Q_DECLARE_METATYPE(kiosk::TrayActivation)

namespace {

// Records every request in the form "create #1 'Name' 44x44 template"; tray ids are replaced by
// their order of creation so the rows can name them.
class RecordingTrayFacility : public TrayFacility {
public:
    void createTray(const QString& trayId, const QImage& image, const QString& tooltip, bool templateMode) override {
        const int number = int(m_numbers.size()) + 1;
        m_numbers.emplace(trayId, number);
        record(QStringLiteral("create"), trayId, image, tooltip, templateMode);
    }
    void updateTray(const QString& trayId, const QImage& image, const QString& tooltip, bool templateMode) override {
        record(QStringLiteral("update"), trayId, image, tooltip, templateMode);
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
        return found == m_numbers.end() ? QStringLiteral("?") : QString::number(found->second);
    }
    void record(const QString& kind, const QString& trayId, const QImage& image, const QString& tooltip,
                bool templateMode) {
        calls.append(QStringLiteral("%1 #%2 '%3' %4x%5 %6")
                         .arg(kind, numberOf(trayId), tooltip)
                         .arg(image.width())
                         .arg(image.height())
                         .arg(templateMode ? QStringLiteral("template") : QStringLiteral("colour")));
    }

    std::map<QString, int> m_numbers;
};

// Settings "A" and "B" differ by name; a trailing "+colour" asks for the colour icon.
UiSettingsModel settingsNamed(const QString& spec) {
    UiSettingsModel settings = defaultUiSettingsData();
    const QStringList parts = spec.split(QLatin1Char('+'));
    settings.kioskAppName = QStringLiteral("Kiosk ") + parts.first();
    settings.useColorTrayIcon = parts.contains(QStringLiteral("colour"));
    return settings;
}

} // namespace

class TestSystemTray : public QObject {
    Q_OBJECT

private slots:
    void lifecycle_data();
    void lifecycle();
    void click_data();
    void click();
    void templateImageTakesColourKeepsAlpha();
    void missingTrayIsReportedOnce();
};

void TestSystemTray::lifecycle_data() {
    // Steps: "show", "hide", "settings X", "turn" (one turn of the event loop), and checks
    // "created=0/1" and "calls=N" at that moment.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expectedCalls");
    QTest::addColumn<bool>("created");

    const QString createA = QStringLiteral("create #1 'Kiosk A' 44x44 template");
    QTest::newRow("visible before settings creates nothing")
        << QStringList{"hide", "show", "created=0", "calls=0", "settings A"} << QStringList{createA} << true;
    QTest::newRow("first settings create the icon")
        << QStringList{"settings A", "created=1"} << QStringList{createA} << true;
    QTest::newRow("equal settings do nothing, the colour flag takes no part")
        << QStringList{"settings A", "settings A", "settings A+colour", "turn"} << QStringList{createA} << true;
    QTest::newRow("changed settings update the icon")
        << QStringList{"settings A", "settings B"}
        << QStringList{createA, "update #1 'Kiosk B' 44x44 template"} << true;
    QTest::newRow("hide: not created at once, removed after one loop turn")
        << QStringList{"settings A", "hide", "created=0", "calls=1", "turn"}
        << QStringList{createA, "remove #1"} << false;
    QTest::newRow("shown again before the removal: a new icon, the old one goes")
        << QStringList{"settings A", "hide", "show", "created=1", "turn"}
        << QStringList{createA, "create #2 'Kiosk A' 44x44 template", "remove #1"} << true;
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
    RecordingTrayFacility& recorder = *facility;
    DesktopSystemTray tray(std::move(facility), [] {});
    QVERIFY(tray.visible());
    QVERIFY(!tray.created());

    for (const QString& step : steps) {
        if (step == QLatin1String("show")) {
            tray.setVisible(true);
        } else if (step == QLatin1String("hide")) {
            tray.setVisible(false);
        } else if (step.startsWith(QLatin1String("settings "))) {
            tray.setUiSettings(settingsNamed(step.mid(9)));
        } else if (step == QLatin1String("turn")) {
            QCoreApplication::processEvents();
        } else if (step.startsWith(QLatin1String("created="))) {
            QVERIFY2(tray.created() == step.endsWith(QLatin1Char('1')), qPrintable(step));
        } else if (step.startsWith(QLatin1String("calls="))) {
            QVERIFY2(recorder.calls.size() == step.mid(6).toInt(), qPrintable(recorder.calls.join(" | ")));
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }
    QCOMPARE(recorder.calls, expectedCalls);
    QCOMPARE(tray.created(), created);
}

void TestSystemTray::click_data() {
    QTest::addColumn<TrayActivation>("activation");
    QTest::addColumn<int>("windowShown");

    QTest::newRow("click") << TrayActivation::click << 1;
    QTest::newRow("double click") << TrayActivation::doubleClick << 0;
    QTest::newRow("context menu") << TrayActivation::contextMenu << 0;
    QTest::newRow("middle click") << TrayActivation::middleClick << 0;
    QTest::newRow("other") << TrayActivation::other << 0;
}

void TestSystemTray::click() {
    QFETCH(TrayActivation, activation);
    QFETCH(int, windowShown);

    auto facility = std::make_unique<RecordingTrayFacility>();
    RecordingTrayFacility& recorder = *facility;
    int shown = 0;
    DesktopSystemTray tray(std::move(facility), [&shown] { ++shown; });
    tray.setUiSettings(settingsNamed(QStringLiteral("A")));
    emit recorder.activated(recorder.trayId(1), activation);
    QCOMPARE(shown, windowShown);
}

void TestSystemTray::templateImageTakesColourKeepsAlpha() {
    // Different colours and alphas in, one colour out with the same alphas.
    QImage icon(4, 1, QImage::Format_ARGB32);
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
        QVERIFY2(qAbs(out.alpha() - in.alpha()) <= 1, qPrintable(QString::number(x)));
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
    if (QSystemTrayIcon::isSystemTrayAvailable())
        QSKIP("this desktop has a tray");
    test::LogCapture capture;
    SystemTrayFacility facility;
    const QImage icon = trayIconImage(defaultUiSettingsData());
    facility.createTray(QStringLiteral("one"), icon, QStringLiteral("Kiosk"), true);
    facility.updateTray(QStringLiteral("one"), icon, QStringLiteral("Kiosk B"), true);
    facility.removeTray(QStringLiteral("one"));
    facility.createTray(QStringLiteral("two"), icon, QStringLiteral("Kiosk"), false);
    QCOMPARE(capture.messages(), QStringList{QStringLiteral("[tray] No system tray available on this desktop")});
}

QTEST_MAIN(TestSystemTray)
#include "tst_system_tray.moc"
