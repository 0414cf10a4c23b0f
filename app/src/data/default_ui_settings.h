#pragma once

// The built-in branding, used when the custom folder has no usable "settings.json" and for every
// key the file leaves out.

#include "models/ui_settings_model.h"

#include <QVariantMap>

namespace kiosk {

// The settings file's keys with their built-in values, as the file would spell them.
const QVariantMap& defaultUiSettingsJsonData();

// The record built from defaultUiSettingsJsonData().
const UiSettingsModel& defaultUiSettingsData();

} // namespace kiosk
