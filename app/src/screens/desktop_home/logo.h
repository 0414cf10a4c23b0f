#pragma once

// The brand logo of the current branding, drawn at the item's height with its own aspect ratio
// (implicitWidth follows) and aligned left:
//
//   Logo { appState: home.appState; height: 42 }
//
// Which picture: the Base64 logoImage (a raster image, or an SVG drawing when the bytes are not a
// raster image); else the built-in ":/assets/images/logo.svg" when no custom logo file is named;
// else the file at getLogoFilePath(), as SVG when the name ends in ".svg", otherwise as a raster
// image with SVG as the fallback.

#include "models/ui_settings_model.h"
#include "screens/kiosk_app.h"

#include <QImage>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickPaintedItem>
#include <QSvgRenderer>
#include <memory>

namespace kiosk {

struct LogoPicture {
    enum class Kind { none, raster, svg };

    Kind kind = Kind::none;
    QImage raster;
    std::shared_ptr<QSvgRenderer> svg;

    QSizeF naturalSize() const;
};

inline constexpr auto kBuiltInLogoPath = ":/assets/images/logo.svg";

// The picture the branding chooses; none (with a warning) when it cannot be read.
LogoPicture loadLogoPicture(const UiSettingsModel& settings);

class Logo : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kiosk::KioskAppState* appState READ appState WRITE setAppState NOTIFY appStateChanged)

public:
    explicit Logo(QQuickItem* parent = nullptr);

    KioskAppState* appState() const { return m_appState; }
    void setAppState(KioskAppState* state);
    const LogoPicture& picture() const { return m_picture; }

    void paint(QPainter* painter) override;

signals:
    void appStateChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void reload();
    void updateImplicitWidth();

    QPointer<KioskAppState> m_appState;
    std::optional<UiSettingsModel> m_loadedFrom;
    LogoPicture m_picture;
};

} // namespace kiosk
