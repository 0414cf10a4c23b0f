#include "services/tray/desktop_system_tray.h"

#include <QTimer>
#include <QUuid>

namespace kiosk {

DesktopSystemTray::DesktopSystemTray(std::unique_ptr<TrayFacility> facility, std::function<void()> showWindow,
                                     QObject* parent)
    : QObject(parent), m_facility(std::move(facility)), m_showWindow(std::move(showWindow)) {
    connect(m_facility.get(), &TrayFacility::activated, this, [this](const QString&, TrayActivation activation) {
        if (activation == TrayActivation::click && m_showWindow)
            m_showWindow();
    });
}

void DesktopSystemTray::setVisible(bool value) {
    if (value == m_visible)
        return;
    m_visible = value;
    updateTrayIcon();
}

void DesktopSystemTray::setUiSettings(const UiSettingsModel& settings) {
    if (m_uiSettings && *m_uiSettings == settings)
        return;
    m_uiSettings = settings;
    updateTrayIcon();
}

void DesktopSystemTray::updateTrayIcon() {
    if (!m_uiSettings)
        return;
    // Template mode follows the settings on every request, also on updates, so a colour icon
    // stays in colour when its tooltip or image changes.
    const bool templateMode = !m_uiSettings->useColorTrayIcon;
    if (!m_created && m_visible) {
        // Flagged before the request, so an update that starts meanwhile does not create it twice.
        m_created = true;
        m_trayId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        m_facility->createTray(m_trayId, trayIconImage(*m_uiSettings), m_uiSettings->kioskAppName, templateMode);
    } else if (m_created && !m_visible) {
        m_created = false;
        // Removed after one turn of the event loop; the id names this icon only, so an icon made
        // again meanwhile stays.
        QTimer::singleShot(0, m_facility.get(), [facility = m_facility.get(), trayId = m_trayId] {
            facility->removeTray(trayId);
        });
    } else if (m_created) {
        m_facility->updateTray(m_trayId, trayIconImage(*m_uiSettings), m_uiSettings->kioskAppName, templateMode);
    }
}

QImage trayIconImage(const UiSettingsModel& settings) {
    return QImage(QStringLiteral(":/") + settings.trayIconMacos);
}

} // namespace kiosk
