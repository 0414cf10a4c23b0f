/*
 * Builds the shared default record on first use, from the field initialisers.
 */
#include "services/app_configuration/orbid_app_configuration.h"

namespace kiosk {

const OrbidAppConfiguration& OrbidAppConfiguration::defaultConfiguration() {
    static const OrbidAppConfiguration defaults;
    return defaults;
}

} // namespace kiosk
