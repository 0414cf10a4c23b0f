#include "screens/qml_engine_setup.h"

#include "screens/desktop_home/fileset_icon_images.h"
#include "themes/qml/theme_object.h"
#include "widgets/icon_image_provider.h"

#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>

namespace kiosk {

void prepareQmlEngine(QQmlEngine& engine) {
    // The module's qmldir lies at ":/Velbrook/Kiosk/qmldir"; without this path only its C++
    // types would be found, not its QML files.
    engine.addImportPath(QStringLiteral("qrc:/"));
    // The style is chosen once per process, before the first engine loads any control.
    static const bool styled = [] {
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        // Text drawn from the platform's hinted glyphs: at the kiosk's small sizes as sharp as the
        // distance-field default, and a far cheaper draw on a software OpenGL (a fifth of an
        // unchanged frame of the home screen).
        QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
        return true;
    }();
    Q_UNUSED(styled)
    engine.addImageProvider(QLatin1String(IconImageProvider::kProviderId), new IconImageProvider);
    engine.addImageProvider(QLatin1String(FilesetIconStore::kProviderName), new FilesetIconProvider);
}

void setUpQmlEngine(QQmlEngine& engine) {
    prepareQmlEngine(engine);
    loadBundledFonts();
}

} // namespace kiosk
