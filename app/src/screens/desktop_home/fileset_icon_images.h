#pragma once

// Fileset icons given as decoded image bytes, shown by Image items through an image provider.
//
//   Image { source: FilesetIcons.sourceFor(model.iconData); asynchronous: true }
//
// The address names the bytes by their content, so Qt's image cache decodes every distinct icon
// once, however often the catalogue is reloaded; decoding runs off the UI thread.

#include <QCache>
#include <QMutex>
#include <QObject>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QUrl>

namespace kiosk {

// The bytes behind the addresses handed out so far; read by the provider's loader thread.
class FilesetIconStore {
public:
    static constexpr qsizetype kMaxBytes = 32 * 1024 * 1024;

    // The key of these bytes, after storing them.
    QString put(const QByteArray& bytes);
    std::optional<QByteArray> get(const QString& key) const;

private:
    mutable QMutex m_mutex; // the provider reads from Qt's image loader thread
    QCache<QString, QByteArray> m_bytes{kMaxBytes};
};

class FilesetIconProvider : public QQuickImageProvider {
public:
    explicit FilesetIconProvider(std::shared_ptr<FilesetIconStore> store);
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

private:
    std::shared_ptr<FilesetIconStore> m_store;
};

class FilesetIconImages : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(FilesetIcons)
    QML_SINGLETON

public:
    static constexpr auto kProviderName = "filesetIcon";

    explicit FilesetIconImages(std::shared_ptr<FilesetIconStore> store, QObject* parent = nullptr);
    // Installs the image provider into the engine along with the singleton.
    static FilesetIconImages* create(QQmlEngine* engine, QJSEngine*);

    // "image://filesetIcon/<content hash>"; an empty address for no bytes.
    Q_INVOKABLE QUrl sourceFor(const QByteArray& bytes);

private:
    std::shared_ptr<FilesetIconStore> m_store;
};

} // namespace kiosk
