/*
 * Turns the kiosk's state into requests to a TrayFacility. Each setter drops a call that changes
 * nothing, otherwise stores the value and runs updateTrayIcon, which compares the wanted state
 * with m_created and then creates, updates or removes the icon. Nothing is asked of the facility
 * before the first settings, but values set earlier are kept and show in the first icon. Clicks
 * come back through the facility's activated signal to the showWindow callback.
 */
#include "services/tray/desktop_system_tray.h"

#include "gen_l10n/app_localizations.h"
#include "themes/light_theme.h"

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

void DesktopSystemTray::setActivity(int runningRequests, int updatesAvailable) {
    if (runningRequests == m_runningRequests && updatesAvailable == m_updatesAvailable)
        return;
    m_runningRequests = runningRequests;
    m_updatesAvailable = updatesAvailable;
    updateTrayIcon();
}

void DesktopSystemTray::setUnseenFailure(const QString& title) {
    // An empty optional equals no title, so even an empty title counts as a new failure the first
    // time.
    if (m_unseenFailure == title)
        return;
    m_unseenFailure = title;
    updateTrayIcon();
}

void DesktopSystemTray::clearUnseenFailure() {
    if (!m_unseenFailure)
        return;
    m_unseenFailure.reset();
    updateTrayIcon();
}

QString DesktopSystemTray::tooltip() const {
    const Translate& texts = translate();
    // Before any settings the first line is empty. With a failure, 0 running and 2 updates the
    // text has three lines: name, failure, updates.
    QStringList lines{m_uiSettings ? m_uiSettings->kioskAppName : QString()};
    if (m_unseenFailure)
        lines.append(texts.installationFailedFor(*m_unseenFailure));
    if (m_runningRequests > 0)
        lines.append(texts.installationsRunning(m_runningRequests));
    if (m_updatesAvailable > 0)
        lines.append(texts.updatesAvailable(m_updatesAvailable));
    return lines.join(u'\n');
}

TrayBadge DesktopSystemTray::badge() const {
    if (m_unseenFailure)
        return TrayBadge::unseenFailure;
    return m_updatesAvailable > 0 ? TrayBadge::updatesAvailable : TrayBadge::none;
}

void DesktopSystemTray::updateTrayIcon() {
    if (!m_uiSettings)
        return;
    // Stays invalid when there is no badge, which the facility takes as "draw no dot".
    QColor badgeColour;
    if (const TrayBadge shown = badge(); shown != TrayBadge::none) {
        const LightTheme theme(m_uiSettings->primaryColor);
        const ColorScheme& scheme = theme.theme().colorScheme;
        badgeColour = shown == TrayBadge::unseenFailure ? scheme.error : scheme.primary;
    }
    // Template mode follows the settings on every request, also on updates, so a colour icon
    // stays in colour when its tooltip or image changes.
    const bool templateMode = !m_uiSettings->useColorTrayIcon;
    if (!m_created && m_visible) {
        // Flagged before the request, so an update that starts meanwhile does not create it twice.
        m_created = true;
        m_trayId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        m_facility->createTray(m_trayId, trayIconImage(*m_uiSettings), tooltip(), templateMode, badgeColour);
    } else if (m_created && !m_visible) {
        // Cleared now, not when the removal runs, so showing the icon again in the same turn
        // creates one under a new id. The timer's context is the facility, so the captured pointer
        // is not used after the facility is gone. The id is copied because m_trayId may name the
        // next icon by then.
        m_created = false;
        // Removed after one turn of the event loop; the id names this icon only, so an icon made
        // again meanwhile stays.
        QTimer::singleShot(0, m_facility.get(), [facility = m_facility.get(), trayId = m_trayId] {
            facility->removeTray(trayId);
        });
    } else if (m_created) {
        m_facility->updateTray(m_trayId, trayIconImage(*m_uiSettings), tooltip(), templateMode, badgeColour);
    }
}

QImage trayIconImage(const UiSettingsModel& settings) {
    return QImage(QStringLiteral(":/") + settings.trayIconMacos);
}

} // namespace kiosk
