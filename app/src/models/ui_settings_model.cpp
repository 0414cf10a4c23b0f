#include "models/ui_settings_model.h"

#include "models/utils/json_record_reader.h"
#include "data/default_ui_settings.h"
#include "models/utils/color_utils.h"
#include "models/utils/json_object_parser.h"
#include "utils/logging/logger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace kiosk {

namespace {

// The file system's complaint about the settings file, attached to the log line.
class FileSystemException : public KioskException {
public:
    using KioskException::KioskException;
    QString typeName() const override { return QStringLiteral("FileSystemException"); }
};

// Holds the one override shared by the setter and customDirectoryPath; it is returned by reference
// so that the setter can assign to it. Empty means no override.
QString& customDirectoryOverride() {
    static QString path;
    return path;
}

QVariant defaultValue(const char* key) {
    return defaultUiSettingsJsonData().value(QString::fromLatin1(key));
}

// Runs one typed read; a value of the wrong type is logged and read as absent.
template <typename Read> auto readOrAbsent(Read read) -> decltype(read()) {
    // The try block spans a single read, so a failure costs only that key. read must return a
    // std::optional, since the nullopt below is converted to its return type.
    try {
        return read();
    } catch (const JsonDecodeException& error) {
        logger().w(QStringLiteral("Ignoring a UI settings value of the wrong type"), error);
        return std::nullopt;
    }
}

} // namespace

UiSettingsModel UiSettingsModel::fromJson(simdjson::dom::object settings) {
    const JsonRecordReader in(settings, "UiSettingsModel");
    // An absent key and one of the wrong type both arrive here as nullopt, so one value_or covers
    // both. The same key names the value in the file and in the defaults.
    const auto text = [&](const char* key) {
        return readOrAbsent([&] { return in.optionalText(key); }).value_or(defaultValue(key).toString());
    };

    QString primaryColor = text("primary_color");
    // A text such as "blue" has the right JSON type and passes the read above, but hexToColor
    // would turn it into an invalid QColor, so the content is checked separately.
    if (!isValidHex(primaryColor)) {
        logger().w(QStringLiteral("Ignoring the UI settings' primary_color, which is not a hex colour: ") +
                   primaryColor);
        primaryColor = defaultValue("primary_color").toString();
    }
    return {
        .primaryColor = hexToColor(primaryColor),
        .kioskAppName = text("kiosk_app_name"),
        .kioskAppLogoFilename = text("kiosk_app_logo_filename"),
        .logoImage = text("logo_image"),
        // The tray icons are the application's own assets; the file cannot point them elsewhere.
        .trayIconMacos = defaultValue("tray_icon_macos").toString(),
        .trayIconWindowsLight = defaultValue("tray_icon_windows_light").toString(),
        .trayIconWindowsDark = defaultValue("tray_icon_windows_dark").toString(),
        .useColorTrayIcon = readOrAbsent([&] {
                                return in.optionalFlag("use_color_tray_icon");
                            }).value_or(defaultValue("use_color_tray_icon").toBool()),
    };
}

// An embedded image wins over a file name, so the order of the tests matters. With no embedded
// image, "Logo.SVG" gives customSvg, "logo.png" gives customRaster, and an empty name gives
// builtIn.
LogoChoice UiSettingsModel::logoChoice() const {
    if (!logoImage.isEmpty())
        return LogoChoice::base64Image;
    if (kioskAppLogoFilename.isEmpty())
        return LogoChoice::builtIn;
    // The file name only switches the custom logo on and tells its format.
    return kioskAppLogoFilename.toLower().endsWith(QStringLiteral(".svg")) ? LogoChoice::customSvg
                                                                           : LogoChoice::customRaster;
}

bool UiSettingsModel::operator==(const UiSettingsModel& other) const {
    return primaryColor == other.primaryColor && kioskAppName == other.kioskAppName &&
           kioskAppLogoFilename == other.kioskAppLogoFilename && logoImage == other.logoImage &&
           trayIconMacos == other.trayIconMacos && trayIconWindowsLight == other.trayIconWindowsLight &&
           trayIconWindowsDark == other.trayIconWindowsDark;
}

QString customDirectoryPath() {
    if (const QString& path = customDirectoryOverride(); !path.isEmpty())
        return path;
    // cleanPath resolves the ".." in the text of the path: an executable in /opt/kiosk/bin gives
    // /opt/kiosk/custom.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../custom"));
}

void setCustomDirectoryPathForTesting(const QString& path) {
    customDirectoryOverride() = path;
}

QString getLogoFilePath() {
    // The fixed name has no extension, so the format has to come from logoChoice.
    return customDirectoryPath() + QStringLiteral("/logo_image");
}

std::optional<UiSettingsModel> getUiSettingsFromFile() {
    QFile file(customDirectoryPath() + QStringLiteral("/settings.json"));
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // One test covers a failed open, a missing file included, and a read that broke off. Bytes
    // read before such an error are dropped and not parsed as if complete.
    if (file.error() != QFileDevice::NoError) {
        logger().w(QStringLiteral("Cannot read UI settings file"),
                   FileSystemException(file.fileName() + QStringLiteral(": ") + file.errorString()));
        return std::nullopt;
    }

    // Declared outside the try block because it owns the document that settings points into, and
    // fromJson below still reads from it.
    simdjson::dom::parser parser;
    simdjson::dom::object settings;
    try {
        // A root that is not an object counts as unparsable: there is no key to take from it.
        settings = parseJsonObject(parser, bytes);
    } catch (const JsonDecodeException& error) {
        logger().w(QStringLiteral("Cannot parse UI settings file"), error);
        return std::nullopt;
    }
    return UiSettingsModel::fromJson(settings);
}

} // namespace kiosk
