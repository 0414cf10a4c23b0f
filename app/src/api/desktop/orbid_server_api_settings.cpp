// The session's cached branding settings.

#include "api/desktop/orbid_server_api.h"
#include "data/default_ui_settings.h"
#include "models/ui_settings_model.h"

namespace kiosk {

QCoro::Task<UiSettingsModel> OrbidServerApi::getUiSettings() {
    // Kept also when the file was missing, so the file is looked for at most once per run.
    if (!m_uiSettings)
        m_uiSettings = std::make_shared<const UiSettingsModel>(
            getUiSettingsFromFile().value_or(defaultUiSettingsData()));
    co_return *m_uiSettings;
}

} // namespace kiosk
