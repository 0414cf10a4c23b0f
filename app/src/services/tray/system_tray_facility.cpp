/*
 * Shows tray icons through QSystemTrayIcon, one per tray id, owned by m_icons. An image is first
 * recoloured in template mode, then given its badge, and only then becomes a QIcon. Activations
 * are translated and sent on with the tray id. Requests to update or remove an unknown id do
 * nothing.
 */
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

// There is no default label, so a compiler can warn when a reason is not handled. Unknown ends up
// as other.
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

// The palette is read on each call, so a change of desktop colours shows with the next create or
// update.
QIcon trayIcon(const QImage& image, bool templateMode, const QColor& badge) {
    // The panel's text colour is the closest the desktop tells us to the tray's own colour.
    const QImage drawn =
        templateMode ? templateTrayImage(image, QGuiApplication::palette().color(QPalette::WindowText)) : image;
    // The badge goes on after the recolouring; the other way round the dot would take the text
    // colour too.
    return QIcon(QPixmap::fromImage(badgedTrayImage(drawn, badge)));
}

} // namespace

SystemTrayFacility::SystemTrayFacility(QObject* parent) : TrayFacility(parent) {}

SystemTrayFacility::~SystemTrayFacility() = default;

void SystemTrayFacility::createTray(const QString& trayId, const QImage& image, const QString& tooltip,
                                    bool templateMode, const QColor& badge) {
    if (!m_reportedNoTray && !QSystemTrayIcon::isSystemTrayAvailable()) {
        // Not an error: the icon is still created, and appears if a tray starts later.
        m_reportedNoTray = true;
        getPrefixLogger(QStringLiteral("[tray] ")).i(QStringLiteral("No system tray available on this desktop"));
    }
    auto icon = std::make_unique<QSystemTrayIcon>(trayIcon(image, templateMode, badge));
    icon->setToolTip(tooltip);
    // The id is captured by value, as the reference does not outlive this call.
    connect(icon.get(), &QSystemTrayIcon::activated, this,
            [this, trayId](QSystemTrayIcon::ActivationReason reason) { emit activated(trayId, activationFor(reason)); });
    icon->show();
    // An icon already held under this id is destroyed and replaced.
    m_icons[trayId] = std::move(icon);
}

void SystemTrayFacility::updateTray(const QString& trayId, const QImage& image, const QString& tooltip,
                                    bool templateMode, const QColor& badge) {
    const auto found = m_icons.find(trayId);
    if (found == m_icons.end())
        return;
    found->second->setIcon(trayIcon(image, templateMode, badge));
    found->second->setToolTip(tooltip);
}

void SystemTrayFacility::removeTray(const QString& trayId) {
    // Destroying the QSystemTrayIcon takes it off the tray at once, so this must not run from
    // inside that icon's own activated signal.
    m_icons.erase(trayId);
}

QImage templateTrayImage(const QImage& icon, const QColor& colour) {
    QImage result(icon.size(), QImage::Format_ARGB32_Premultiplied);
    // The colour's alpha is left out, so the fill is opaque and the result's alpha comes from the
    // icon alone.
    result.fill(QColor(colour.red(), colour.green(), colour.blue()));
    QPainter painter(&result);
    // DestinationIn keeps the fill in proportion to the alpha of what is drawn: a pixel with alpha
    // 128 ends as the colour at about half strength, a transparent one disappears.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, icon);
    painter.end();
    return result;
}

QImage badgedTrayImage(const QImage& icon, const QColor& badge) {
    if (!badge.isValid() || icon.isNull())
        return icon;
    // The ring is cut by clearing pixels, which needs an alpha channel.
    QImage result = icon.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const qreal diameter = result.width() / 3.0;
    // At 24 pixels wide the dot is 8 across and the ring 1.33, so the dot spans x 14.67 to 22.67
    // and the cleared circle just touches the top and right edges. Below 18 pixels the ring stays
    // at 1.
    const qreal ring = std::max<qreal>(1, diameter / 6);
    const QRectF dot(result.width() - diameter - ring, ring, diameter, diameter);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Clears a ring around the dot, so it stands out on an icon of the same colour.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.drawEllipse(dot.adjusted(-ring, -ring, ring, ring));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setBrush(badge);
    painter.drawEllipse(dot);
    painter.end();
    return result;
}

} // namespace kiosk
