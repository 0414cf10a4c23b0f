/*
 * Keeps icon bytes in a size-bounded cache under their content hash: sourceFor() stores them and
 * returns an address holding the key, and the provider later looks the key up and decodes the
 * image. Singleton and provider share one store, guarded by a mutex because they work on different
 * threads.
 */
#include "fileset_icon_images.h"

#include <QCryptographicHash>
#include <QMutexLocker>

namespace kiosk {

QString FilesetIconStore::put(const QByteArray& bytes) {
    const QString key = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
    QMutexLocker lock(&m_mutex);
    // An entry costs its size in bytes, so a 40 KiB icon uses 40960 of kMaxBytes; the cache owns
    // the copy and deletes it on eviction.
    if (!m_bytes.contains(key))
        m_bytes.insert(key, new QByteArray(bytes), std::max<qsizetype>(1, bytes.size()));
    return key;
}

std::optional<QByteArray> FilesetIconStore::get(const QString& key) const {
    QMutexLocker lock(&m_mutex);
    // Copied under the lock, since an insert on another thread may evict the cached array.
    if (const QByteArray* bytes = m_bytes.object(key))
        return *bytes;
    return std::nullopt;
}

FilesetIconProvider::FilesetIconProvider(std::shared_ptr<FilesetIconStore> store)
    : QQuickImageProvider(QQuickImageProvider::Image, QQuickImageProvider::ForceAsynchronousImageLoading),
      m_store(std::move(store)) {}

QImage FilesetIconProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    QImage image;
    if (const std::optional<QByteArray> bytes = m_store->get(id))
        image = QImage::fromData(*bytes);
    // A 256x128 icon requested at 64x64 becomes 64x32.
    if (!image.isNull() && requestedSize.isValid())
        image = image.scaled(requestedSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (size)
        *size = image.size();
    return image;
}

FilesetIconImages::FilesetIconImages(std::shared_ptr<FilesetIconStore> store, QObject* parent)
    : QObject(parent), m_store(std::move(store)) {}

FilesetIconImages* FilesetIconImages::create(QQmlEngine* engine, QJSEngine*) {
    auto store = std::make_shared<FilesetIconStore>();
    // The engine takes ownership of the provider.
    engine->addImageProvider(QLatin1String(kProviderName), new FilesetIconProvider(store));
    return new FilesetIconImages(std::move(store), engine);
}

QUrl FilesetIconImages::sourceFor(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return {};
    return QUrl(QStringLiteral("image://%1/%2").arg(QLatin1String(kProviderName), m_store->put(bytes)));
}

} // namespace kiosk
