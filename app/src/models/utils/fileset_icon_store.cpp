#include "fileset_icon_store.h"

#include <QCryptographicHash>
#include <QMutexLocker>

namespace kiosk {

FilesetIconStore& FilesetIconStore::shared() {
    static FilesetIconStore store;
    return store;
}

QString FilesetIconStore::put(const QByteArray& bytes) {
    const QString key = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
    QMutexLocker lock(&m_mutex);
    if (!m_bytes.contains(key))
        m_bytes.insert(key, new QByteArray(bytes), std::max<qsizetype>(1, bytes.size()));
    return key;
}

std::optional<QByteArray> FilesetIconStore::get(const QString& key) const {
    QMutexLocker lock(&m_mutex);
    if (const QByteArray* bytes = m_bytes.object(key))
        return *bytes;
    return std::nullopt;
}

QString FilesetIconStore::sourceFor(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return {};
    return QStringLiteral("image://%1/%2").arg(QLatin1String(kProviderName), put(bytes));
}

} // namespace kiosk
