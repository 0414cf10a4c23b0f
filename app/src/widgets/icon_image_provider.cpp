/*
 * Renders an SVG icon in one colour on request and keeps the result in a cache limited by bytes.
 * requestImage() splits the id into name and colour, settles the size and builds the cache key
 * from them. Lookup and rendering happen under one lock, so simultaneous requests for one icon do
 * not draw it twice.
 */
#include "widgets/icon_image_provider.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QUrlQuery>

namespace kiosk {

namespace {
// Icons are small: a few hundred of them fit in 8 MB whatever their colours.
constexpr qsizetype kCacheBytes = 8 * 1024 * 1024;
} // namespace

IconImageProvider::IconImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {
    // Costs are image bytes: at 4 bytes per pixel a 32 × 32 icon costs 4096, so 2048 of them fit.
    m_cache.setMaxCost(kCacheBytes);
}

QImage IconImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    const qsizetype query = id.indexOf(QLatin1Char('?'));
    const QString name = id.left(query);
    const QColor color = query < 0 ? QColor(Qt::black)
                                   : QColor(QUrlQuery(id.mid(query + 1))
                                                .queryItemValue(QStringLiteral("color"), QUrl::FullyDecoded));
    // A size given in one dimension only keeps the icon square.
    const int width = requestedSize.width() > 0 ? requestedSize.width() : requestedSize.height();
    const int height = requestedSize.height() > 0 ? requestedSize.height() : width;
    // A request for 0 × 24 has become 24 × 24 by now; with neither dimension given the default
    // applies.
    const QSize renderSize = width > 0 ? QSize(width, height) : QSize(kDefaultSize, kDefaultSize);

    // The colour is written in one form, so "black" and "#000000" share an entry.
    const QString key = QStringLiteral("%1|%2|%3x%4")
                            .arg(name, color.name(QColor::HexArgb))
                            .arg(renderSize.width())
                            .arg(renderSize.height());
    QMutexLocker lock(&m_mutex);
    QImage image;
    if (const QImage* cached = m_cache.object(key)) {
        image = *cached;
    } else {
        image = renderTinted(QStringLiteral(":/assets/icons/%1.svg").arg(name), color, renderSize);
        if (image.isNull())
            qWarning().noquote() << "No icon named" << name;
        else
            m_cache.insert(key, new QImage(image), image.sizeInBytes());
    }
    if (size)
        *size = image.size();
    return image;
}

QImage IconImageProvider::renderTinted(const QString& svgPath, const QColor& color, QSize size) {
    QSvgRenderer renderer(svgPath);
    if (!renderer.isValid() || size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    renderer.render(&painter);
    // Whatever colours the drawing has, only its coverage counts.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // SourceIn keeps the alpha already drawn and replaces the colour, which is why the image had
    // to start transparent.
    painter.fillRect(image.rect(), color);
    painter.end();
    return image;
}

} // namespace kiosk
