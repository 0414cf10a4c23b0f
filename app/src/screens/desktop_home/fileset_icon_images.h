#pragma once

// Fileset icons given as image bytes, shown by Image items through an image provider that every
// engine gets in setUpQmlEngine.
//
//   Image { source: FilesetIcons.sourceFor(model.iconData); asynchronous: true }
//   Image { source: model.iconSource; asynchronous: true }      // the grid's list model
//
// The address names the bytes by their content, so Qt's image cache decodes every distinct icon
// once, however often the catalogue is reloaded; decoding runs off the UI thread.

#include "models/utils/fileset_icon_store.h"

#include <QObject>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QUrl>

namespace kiosk {

class FilesetIconProvider : public QQuickImageProvider {
public:
    FilesetIconProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

class FilesetIconImages : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(FilesetIcons)
    QML_SINGLETON

public:
    using QObject::QObject;

    // "image://filesetIcon/<content hash>"; an empty address for no bytes.
    Q_INVOKABLE QUrl sourceFor(const QByteArray& bytes);
};

} // namespace kiosk
