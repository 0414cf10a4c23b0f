/*
 * Hands fileset icons to QML: sourceFor gives image bytes an address through the shared store, and
 * requestImage looks that address's id up in the same store and decodes the bytes.
 */
#include "fileset_icon_images.h"

namespace kiosk {

FilesetIconProvider::FilesetIconProvider()
    : QQuickImageProvider(QQuickImageProvider::Image, QQuickImageProvider::ForceAsynchronousImageLoading) {}

QImage FilesetIconProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    QImage image;
    if (const std::optional<QByteArray> bytes = FilesetIconStore::shared().get(id))
        image = QImage::fromData(*bytes);
    if (!image.isNull() && requestedSize.isValid())
        image = image.scaled(requestedSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // An unknown id or undecodable bytes leave a null image, reported as 0 by 0.
    if (size)
        *size = image.size();
    return image;
}

QUrl FilesetIconImages::sourceFor(const QByteArray& bytes) {
    return QUrl(FilesetIconStore::shared().sourceFor(bytes));
}

} // namespace kiosk
