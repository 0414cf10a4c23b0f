#pragma once

// The state of the root screen: what must outlive every screen — the window manager, the tray
// icon and the current branding — and the theme derived from the branding.
//
//   KioskApp.qml:  KioskAppState { id: appState; window: Window.window }
//   home screen:   appState.onChangeUiSettings(settingsFromSession);  // theme, logo, tray

#include "services/window/desktop_window_manager.h"
#include "models/ui_settings_model.h"
#include "services/tray/desktop_system_tray.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace kiosk {

class KioskAppState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(kiosk::DesktopWindowManager* windowManager READ windowManager NOTIFY windowChanged)
    Q_PROPERTY(QString kioskAppName READ kioskAppName NOTIFY uiSettingsChanged)

public:
    // From here on, closing the window leaves the application running: the kiosk lives on in the
    // tray. The icon goes to the desktop's tray, or to the one given (tests click a tray of their own).
    explicit KioskAppState(QObject* parent = nullptr);
    explicit KioskAppState(std::unique_ptr<TrayFacility> trayFacility, QObject* parent = nullptr);
    ~KioskAppState() override;

    QQuickWindow* window() const { return m_window; }
    void setWindow(QQuickWindow* window);
    DesktopWindowManager* windowManager() const { return m_windowManager.get(); }
    // The tray icon, made once with the state; a click on it brings the window forward.
    DesktopSystemTray& tray() { return m_tray; }

    const UiSettingsModel& uiSettings() const { return m_uiSettings; }
    // Takes the branding the home screen loaded: the theme blends to its colour and the frame
    // re-reads logo and name.
    void onChangeUiSettings(const UiSettingsModel& settings);

    QString kioskAppName() const { return m_uiSettings.kioskAppName; }

signals:
    void windowChanged();
    void uiSettingsChanged();

private:
    QPointer<QQuickWindow> m_window;
    std::unique_ptr<DesktopWindowManager> m_windowManager;
    DesktopSystemTray m_tray;
    UiSettingsModel m_uiSettings;
};

} // namespace kiosk
