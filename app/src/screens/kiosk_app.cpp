#include "screens/kiosk_app.h"

#include "data/default_ui_settings.h"
#include "services/tray/system_tray_facility.h"
#include "themes/qml/theme_object.h"
#include "screens/request_outcome_notifier.h"

#include <QGuiApplication>
#include <QQmlEngine>

namespace kiosk {

KioskAppState::KioskAppState(QObject* parent)
    : KioskAppState(std::make_unique<SystemTrayFacility>(), parent) {}

// m_tray is declared after m_windowManager, so the click handler finds the manager already
// constructed, though null until setWindow() runs, and the tray is destroyed before it.
KioskAppState::KioskAppState(std::unique_ptr<TrayFacility> trayFacility, QObject* parent)
    : QObject(parent), m_tray(std::move(trayFacility),
                              [this] {
                                  if (m_windowManager)
                                      m_windowManager->showAndFocus();
                              }),
      m_uiSettings(defaultUiSettingsData()) {
    // The kiosk lives on in the tray: closing its window must not end it.
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

KioskAppState::~KioskAppState() = default;

void KioskAppState::setWindow(QQuickWindow* window) {
    if (window == m_window)
        return;
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    m_windowManager = std::make_unique<DesktopWindowManager>(window);
    if (window) {
        // Opening the window shows the user the outcome that the tray's failure mark stood for.
        connect(window, &QWindow::visibilityChanged, this, [this](QWindow::Visibility visibility) {
            if (visibility != QWindow::Hidden && visibility != QWindow::Minimized)
                m_tray.clearUnseenFailure();
        });
    }
    if (QQmlEngine* engine = qmlEngine(this)) {
        // The window's controller builds asynchronously made items (the views' cache buffers) in
        // the time between its frames; without one the engine makes them at once, inside a frame.
        // A window made by QQmlApplicationEngine or QQuickView gets this from Qt; ours is not.
        if (window && !engine->incubationController())
            engine->setIncubationController(window->incubationController());
        RequestOutcomeNotifier::of(this).attach(this);
    }
    emit windowChanged();
}

void KioskAppState::onChangeUiSettings(const UiSettingsModel& settings) {
    // Stored before the signal, because kioskAppName() reads m_uiSettings.
    m_uiSettings = settings;
    if (QQmlEngine* engine = qmlEngine(this))
        engine->singletonInstance<ThemeObject*>(qmlTypeId("Velbrook.Kiosk", 1, 0, "Theme"))
            ->setPrimaryColor(settings.primaryColor);
    emit uiSettingsChanged();
}

} // namespace kiosk
