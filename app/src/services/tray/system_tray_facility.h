#pragma once

#include "services/tray/tray_facility.h"

#include <QColor>
#include <map>
#include <memory>

class QSystemTrayIcon;

namespace kiosk {

// The tray through QSystemTrayIcon (StatusNotifierItem or XEmbed, whichever the desktop offers).
// Needs a QApplication.
class SystemTrayFacility : public TrayFacility {
    Q_OBJECT

public:
    explicit SystemTrayFacility(QObject* parent = nullptr);
    ~SystemTrayFacility() override;

    void createTray(const QString& trayId, const QImage& image, const QString& tooltip, bool templateMode,
                    const QColor& badge) override;
    void updateTray(const QString& trayId, const QImage& image, const QString& tooltip, bool templateMode,
                    const QColor& badge) override;
    void removeTray(const QString& trayId) override;

private:
    std::map<QString, std::unique_ptr<QSystemTrayIcon>> m_icons;
    bool m_reportedNoTray = false;
};

// The icon in one colour: every pixel takes colour, with the icon's own alpha.
QImage templateTrayImage(const QImage& icon, const QColor& colour);

// The icon with a dot of this colour over its top right corner (a third of its width, with a thin
// transparent ring that keeps it apart from the icon); the icon itself when the colour is invalid.
QImage badgedTrayImage(const QImage& icon, const QColor& badge);

} // namespace kiosk
