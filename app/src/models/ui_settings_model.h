#pragma once

// The branding of the kiosk, from the optional file "settings.json" in the custom folder.
//
//   std::optional<UiSettingsModel> fromFile = getUiSettingsFromFile();  // none: missing or broken
//   const UiSettingsModel settings = fromFile.value_or(defaultUiSettingsData());
//   switch (settings.logoChoice()) { ... }   // which logo the branding image shows
//
// The session reads the file once per run (ServerApi::getUiSettings); nothing writes it.

#include <QColor>
#include <QString>
#include <optional>
#include <simdjson.h>

namespace kiosk {

// Where the branding image comes from, in the order the rules are tried.
enum class LogoChoice {
    base64Image,  // logoImage holds the image itself
    builtIn,      // "assets/images/logo.svg"
    customSvg,    // the file at getLogoFilePath(), drawn as SVG
    customRaster, // the file at getLogoFilePath(), decoded as a raster image
};

struct UiSettingsModel {
    QColor primaryColor;
    QString kioskAppName;
    QString kioskAppLogoFilename;
    QString logoImage; // Base64 image data
    QString trayIconMacos;
    QString trayIconWindowsLight;
    QString trayIconWindowsDark;
    bool useColorTrayIcon = false;

    // Every key missing or null takes its value from defaultUiSettingsJsonData(); the tray icon
    // paths always do. A value of the wrong type (or a primary colour that is no hex colour text) is
    // logged and falls back for that key alone, so one slip does not undo the rest of the branding.
    static UiSettingsModel fromJson(simdjson::dom::object settings);

    LogoChoice logoChoice() const;

    // Log form: the type name only.
    QString toString() const { return QStringLiteral("UiSettingsModel"); }

    // useColorTrayIcon takes no part in the comparison.
    bool operator==(const UiSettingsModel& other) const;
};

// The folder "custom" beside the folder that holds the executable.
QString customDirectoryPath();
// Points customDirectoryPath() at another folder, for tests; an empty path restores the default.
void setCustomDirectoryPathForTesting(const QString& path);

// The custom logo file: always "logo_image" in the custom folder, whatever the settings name.
QString getLogoFilePath();

// The record from "settings.json" in the custom folder, or none (with a warning in the log) when
// the file cannot be read or is not a JSON object.
std::optional<UiSettingsModel> getUiSettingsFromFile();

} // namespace kiosk
