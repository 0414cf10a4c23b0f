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

    void createTray(const QString& trayId, const QImage& image, const QString& tooltip, bool templateMode) override;
    void updateTray(const QString& trayId, const QImage& image, const QString& tooltip, bool templateMode) override;
    void removeTray(const QString& trayId) override;

private:
    std::map<QString, std::unique_ptr<QSystemTrayIcon>> m_icons;
    bool m_reportedNoTray = false;
};

// The icon in one colour: every pixel takes colour, with the icon's own alpha.
QImage templateTrayImage(const QImage& icon, const QColor& colour);

} // namespace kiosk
