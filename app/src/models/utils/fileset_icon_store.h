#pragma once

// Fileset icons given as image bytes, kept by the content's hash for the "filesetIcon" image
// provider of the QML engine, which decodes them off the UI thread:
//
//   const QString key = FilesetIconStore::shared().put(bytes);   // "image://filesetIcon/" + key
//
// One store for the process: the list model hands out addresses and the engine's provider reads
// them, whichever engine it is.

#include <QByteArray>
#include <QCache>
#include <QMutex>
#include <QString>
#include <optional>

namespace kiosk {

class FilesetIconStore {
public:
    static constexpr qsizetype kMaxBytes = 32 * 1024 * 1024;
    static constexpr auto kProviderName = "filesetIcon";

    static FilesetIconStore& shared();

    // The key of these bytes, after storing them.
    QString put(const QByteArray& bytes);
    std::optional<QByteArray> get(const QString& key) const;
    // "image://filesetIcon/<key>" after storing the bytes; an empty address for no bytes.
    QString sourceFor(const QByteArray& bytes);

private:
    mutable QMutex m_mutex; // the provider reads from Qt's image loader thread
    QCache<QString, QByteArray> m_bytes{kMaxBytes};
};

} // namespace kiosk
