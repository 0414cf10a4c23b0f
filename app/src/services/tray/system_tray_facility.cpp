#include "services/tray/system_tray_facility.h"

#include "utils/logging/logger.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace kiosk {

namespace {

TrayActivation activationFor(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return TrayActivation::click;
    case QSystemTrayIcon::DoubleClick:
        return TrayActivation::doubleClick;
    case QSystemTrayIcon::Context:
        return TrayActivation::contextMenu;
    case QSystemTrayIcon::MiddleClick:
        return TrayActivation::middleClick;
    case QSystemTrayIcon::Unknown:
        break;
    }
    return TrayActivation::other;
}

QIcon trayIcon(const QImage& image, bool templateMode) {
    // The panel's text colour is the closest the desktop tells us to the tray's own colour.
    const QImage drawn =
        templateMode ? templateTrayImage(image, QGuiApplication::palette().color(QPalette::WindowText)) : image;
    return QIcon(QPixmap::fromImage(drawn));
}

} // namespace

SystemTrayFacility::SystemTrayFacility(QObject* parent) : TrayFacility(parent) {}

SystemTrayFacility::~SystemTrayFacility() = default;

void SystemTrayFacility::createTray(const QString& trayId, const QImage& image, const QString& tooltip,
                                    bool templateMode) {
    if (!m_reportedNoTray && !QSystemTrayIcon::isSystemTrayAvailable()) {
        // Not an error: the icon is still created, and appears if a tray starts later.
        m_reportedNoTray = true;
        getPrefixLogger(QStringLiteral("[tray] ")).i(QStringLiteral("No system tray available on this desktop"));
    }
    auto icon = std::make_unique<QSystemTrayIcon>(trayIcon(image, templateMode));
    icon->setToolTip(tooltip);
    connect(icon.get(), &QSystemTrayIcon::activated, this,
            [this, trayId](QSystemTrayIcon::ActivationReason reason) { emit activated(trayId, activationFor(reason)); });
    icon->show();
    m_icons[trayId] = std::move(icon);
}

void SystemTrayFacility::updateTray(const QString& trayId, const QImage& image, const QString& tooltip,
                                    bool templateMode) {
    const auto found = m_icons.find(trayId);
    if (found == m_icons.end())
        return;
    found->second->setIcon(trayIcon(image, templateMode));
    found->second->setToolTip(tooltip);
}

void SystemTrayFacility::removeTray(const QString& trayId) {
    m_icons.erase(trayId);
}

QImage templateTrayImage(const QImage& icon, const QColor& colour) {
    QImage result(icon.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(QColor(colour.red(), colour.green(), colour.blue()));
    QPainter painter(&result);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, icon);
    painter.end();
    return result;
}

} // namespace kiosk
