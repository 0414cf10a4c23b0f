/*
 * Holds the built-in branding in two forms, a key-value map and the settings record decoded from
 * it, so each default is written down once. Both are built on first use and then shared by
 * reference for the rest of the process.
 */
#include "data/default_ui_settings.h"

#include "models/utils/json_object_parser.h"

namespace kiosk {

const QVariantMap& defaultUiSettingsJsonData() {
    static const QVariantMap data{
        {QStringLiteral("primary_color"), QStringLiteral("#0465DA")},
        {QStringLiteral("kiosk_app_name"), QStringLiteral("Velbrook Kiosk")},
        {QStringLiteral("kiosk_app_logo_filename"), QString()},
        {QStringLiteral("logo_image"), QString()},
        {QStringLiteral("tray_icon_macos"), QStringLiteral("assets/images/tray-icon-macos.png")},
        {QStringLiteral("tray_icon_windows_light"), QStringLiteral("assets/images/tray-icon-light.ico")},
        {QStringLiteral("tray_icon_windows_dark"), QStringLiteral("assets/images/tray-icon-dark.ico")},
        {QStringLiteral("use_color_tray_icon"), false},
    };
    return data;
}

const UiSettingsModel& defaultUiSettingsData() {
    // Built by the same decoding as the file, from an object without keys: every field then comes
    // from defaultUiSettingsJsonData().
    static const UiSettingsModel settings = [] {
        // simdjson objects point into the document their parser owns, so the parser stays a named
        // local until fromJson has finished reading.
        simdjson::dom::parser parser;
        return UiSettingsModel::fromJson(parseJsonObject(parser, "{}"));
    }();
    return settings;
}

} // namespace kiosk
