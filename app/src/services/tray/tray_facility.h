#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>

namespace kiosk {

// How the user activated a tray icon.
enum class TrayActivation { click, doubleClick, contextMenu, middleClick, other };

// The desktop's tray: icons named by a tray id chosen by the caller. Requests are not checked;
// a desktop without a tray simply shows nothing.
class TrayFacility : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // In template mode the icon is drawn in the tray's own text colour, its alpha channel the
    // mask; otherwise it keeps its colours. A valid badge colour adds a dot of that colour over the
    // icon's top right corner, drawn after the template colouring.
    virtual void createTray(const QString& trayId, const QImage& image, const QString& tooltip,
                            bool templateMode, const QColor& badge) = 0;
    virtual void updateTray(const QString& trayId, const QImage& image, const QString& tooltip,
                            bool templateMode, const QColor& badge) = 0;
    virtual void removeTray(const QString& trayId) = 0;

signals:
    void activated(const QString& trayId, kiosk::TrayActivation activation);
};

} // namespace kiosk
