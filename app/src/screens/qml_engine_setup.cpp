#include "screens/qml_engine_setup.h"

#include "screens/desktop_home/fileset_icon_images.h"
#include "themes/qml/theme_object.h"
#include "widgets/icon_image_provider.h"

#include <QQmlEngine>
#include <QQuickStyle>

namespace kiosk {

void prepareQmlEngine(QQmlEngine& engine) {
    // The module's qmldir lies at ":/Velbrook/Kiosk/qmldir"; without this path only its C++
    // types would be found, not its QML files.
    engine.addImportPath(QStringLiteral("qrc:/"));
    // The style is chosen once per process, before the first engine loads any control.
    static const bool styled = [] {
        QQuickStyle::setStyle(QStringLiteral("Basic"));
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
