#pragma once

// The kiosk's SVG icons tinted to one colour, at any size: "image://icon/<name>?color=<colour>"
// draws ":/assets/icons/<name>.svg" in that colour (any QColor name, "%23RRGGBB" or "%23AARRGGBB"
// once decoded; black without one). QML uses it through the Icon type:
//
//   Icon { name: "information"; color: Theme.primary; size: 24 }
//
// Rendered icons are kept by name, colour and size, so a list of a hundred rows with the same
// icon renders it once.

#include <QCache>
#include <QColor>
#include <QImage>
#include <QMutex>
#include <QQuickImageProvider>

namespace kiosk {

class IconImageProvider : public QQuickImageProvider {
public:
    static constexpr auto kProviderId = "icon";
    // The icon set is drawn on a 32 × 32 grid.
    static constexpr int kDefaultSize = 32;

    IconImageProvider();

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // The icon drawn at this size and filled with the colour through its alpha; a null image when
    // there is no such icon.
    static QImage renderTinted(const QString& svgPath, const QColor& color, QSize size);

private:
    QMutex m_mutex; // asynchronous Image elements ask from loader threads
    QCache<QString, QImage> m_cache;
};

} // namespace kiosk
