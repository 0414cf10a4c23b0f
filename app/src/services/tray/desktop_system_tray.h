#pragma once

// The kiosk's icon in the desktop's tray; a click on it brings the window forward.
//
//   DesktopSystemTray tray(std::make_unique<SystemTrayFacility>(), [&window] { window.showAndFocus(); });
//   tray.setUiSettings(settings);   // the first settings create the icon
//   tray.setVisible(false);         // removes it
//   tray.setActivity(1, 3);         // tooltip "Kiosk\n1 installation running\n3 updates available"
//   tray.setUnseenFailure(title);   // error badge until the user opens the window

#include "models/ui_settings_model.h"
#include "services/tray/tray_facility.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

namespace kiosk {

// The dot drawn over the tray icon.
enum class TrayBadge { none, updatesAvailable, unseenFailure };

class DesktopSystemTray : public QObject {
    Q_OBJECT

public:
    // showWindow runs on every click of the icon (shows the window and gives it the focus).
    DesktopSystemTray(std::unique_ptr<TrayFacility> facility, std::function<void()> showWindow,
                      QObject* parent = nullptr);

    // Whether the icon is wanted.
    bool visible() const { return m_visible; }
    // Whether the icon exists in the tray (or its creation has been asked for).
    bool created() const { return m_created; }
    // The last settings taken; none before the first ones.
    const std::optional<UiSettingsModel>& uiSettings() const { return m_uiSettings; }

    void setVisible(bool value);
    // Settings equal by value to the current ones change nothing (useColorTrayIcon takes no part
    // in that comparison).
    void setUiSettings(const UiSettingsModel& settings);

    // What is going on, for the tooltip and the badge: requests in progress and updates offered.
    void setActivity(int runningRequests, int updatesAvailable);
    // A request of the user failed while the window was hidden: the tooltip names it and the badge
    // turns to the error colour until clearUnseenFailure (the user opened the window).
    void setUnseenFailure(const QString& title);
    void clearUnseenFailure();

    // The app name, then one line each for a failure not yet seen, requests running and updates.
    QString tooltip() const;
    // An unseen failure before updates; nothing for requests that merely run.
    TrayBadge badge() const;

private:
    // Brings the tray in line with visible once settings exist.
    void updateTrayIcon();

    std::unique_ptr<TrayFacility> m_facility;
    std::function<void()> m_showWindow;
    bool m_visible = true;
    bool m_created = false;
    std::optional<UiSettingsModel> m_uiSettings;
    QString m_trayId;
    int m_runningRequests = 0;
    int m_updatesAvailable = 0;
    std::optional<QString> m_unseenFailure;
};

// The tray icon's image: the settings' trayIconMacos asset from the resources.
QImage trayIconImage(const UiSettingsModel& settings);

} // namespace kiosk
