/*
 * Draws the branding's logo as a QML item, from embedded base64 bytes, a built-in file or a custom
 * file. The bytes become a LogoPicture holding either a raster image or an SVG renderer. A change
 * of the UI settings runs reload, which replaces the picture, derives the implicit width from the
 * item's height and schedules the repaint that ends in paint.
 */
#include "screens/desktop_home/logo.h"

#include "models/utils/icon_cache.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>

namespace kiosk {

namespace {

// Judges by content. If Qt has no reader for SVG the format comes back empty and this is false,
// yet fromBytes still reaches its SVG branch, because QImage::fromData then fails on the text.
bool isSvgText(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&buffer);
    return format == "svg" || format == "svgz";
}

// Raster bytes as a raster picture, anything else as SVG if it is one. Qt's SVG image plugin would
// also turn SVG text into a small raster image; it is drawn as SVG instead, sharp at any height.
LogoPicture fromBytes(const QByteArray& bytes, bool tryRaster) {
    LogoPicture picture;
    if (tryRaster && !isSvgText(bytes)) {
        picture.raster = QImage::fromData(bytes);
        if (!picture.raster.isNull()) {
            picture.kind = LogoPicture::Kind::raster;
            return picture;
        }
    }
    auto renderer = std::make_shared<QSvgRenderer>(bytes);
    if (renderer->isValid()) {
        renderer->setAspectRatioMode(Qt::KeepAspectRatio);
        picture.kind = LogoPicture::Kind::svg;
        picture.svg = std::move(renderer);
    }
    return picture;
}

LogoPicture fromFile(const QString& path, bool tryRaster) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "Cannot read logo file" << path << file.errorString();
        return {};
    }
    LogoPicture picture = fromBytes(file.readAll(), tryRaster);
    if (picture.kind == LogoPicture::Kind::none)
        qWarning().noquote() << "Logo file is neither an image nor an SVG drawing:" << path;
    return picture;
}

} // namespace

QSizeF LogoPicture::naturalSize() const {
    switch (kind) {
    case Kind::raster:
        return raster.size();
    case Kind::svg:
        return svg->viewBoxF().size();
    case Kind::none:
        break;
    }
    return {};
}

LogoPicture loadLogoPicture(const UiSettingsModel& settings) {
    switch (settings.logoChoice()) {
    case LogoChoice::base64Image: {
        // Text that does not decode ends as Kind::none, the same as bytes that are no picture, so
        // one warning covers both.
        const std::optional<QByteArray> bytes = decodeBase64(settings.logoImage.toLatin1());
        LogoPicture picture = bytes ? fromBytes(*bytes, true) : LogoPicture{};
        if (picture.kind == LogoPicture::Kind::none)
            qWarning().noquote() << "The branding's logo_image is neither an image nor an SVG drawing";
        return picture;
    }
    case LogoChoice::builtIn:
        return fromFile(QString::fromLatin1(kBuiltInLogoPath), false);
    case LogoChoice::customSvg:
        return fromFile(getLogoFilePath(), false);
    case LogoChoice::customRaster:
        return fromFile(getLogoFilePath(), true);
    }
    return {};
}

Logo::Logo(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void Logo::setAppState(KioskAppState* state) {
    if (state == m_appState)
        return;
    // Without this, the previous state's settings changes would go on triggering reload.
    if (m_appState)
        disconnect(m_appState, nullptr, this, nullptr);
    m_appState = state;
    if (state)
        connect(state, &KioskAppState::uiSettingsChanged, this, &Logo::reload);
    reload();
    emit appStateChanged();
}

void Logo::reload() {
    const std::optional<UiSettingsModel> settings =
        m_appState ? std::optional(m_appState->uiSettings()) : std::nullopt;
    // A new brand colour alone leaves the picture as it is.
    if (settings && m_loadedFrom && settings->logoImage == m_loadedFrom->logoImage
        && settings->kioskAppLogoFilename == m_loadedFrom->kioskAppLogoFilename)
        return;
    // Without an app state this becomes empty, so the next state's settings load afresh even if
    // they are equal.
    m_loadedFrom = settings;
    m_picture = settings ? loadLogoPicture(*settings) : LogoPicture{};
    updateImplicitWidth();
    update();
}

void Logo::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // The implicit width depends on height alone. Setting it may resize the item and come back
    // here, where the unchanged height ends the round.
    if (newGeometry.height() != oldGeometry.height())
        updateImplicitWidth();
}

void Logo::updateImplicitWidth() {
    const QSizeF natural = m_picture.naturalSize();
    // A 200 by 50 picture in an item 40 high gets 40 * 200 / 50 = 160. No picture, or one without
    // height, gives 0 instead of a division by zero.
    setImplicitWidth(natural.height() > 0 ? height() * natural.width() / natural.height() : 0);
}

void Logo::paint(QPainter* painter) {
    const QSizeF natural = m_picture.naturalSize();
    // Kind::none has an invalid size and stops here, so the else branch below can rely on svg
    // being set.
    if (natural.isEmpty())
        return;
    // Fits the picture inside the item, flush left and centred vertically: 200 by 50 in an item of
    // 100 by 40 becomes 100 by 25, drawn 7.5 from the top.
    const QSizeF fitted = natural.scaled(size(), Qt::KeepAspectRatio);
    const QRectF target(QPointF(0, (height() - fitted.height()) / 2), fitted);
    if (m_picture.kind == LogoPicture::Kind::raster) {
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(target, m_picture.raster);
    } else {
        painter->setRenderHint(QPainter::Antialiasing);
        m_picture.svg->render(painter, target);
    }
}

} // namespace kiosk
