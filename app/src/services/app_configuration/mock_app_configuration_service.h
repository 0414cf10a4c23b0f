#pragma once

#include "services/app_configuration/app_configuration_service.h"
#include "services/app_configuration/orbid_app_configuration.h"

#include <map>

namespace kiosk {

// Stand-in for the daemon's configuration during development and in tests.
// It has no file to watch, so it never reports a change by itself: change events are
// exactly the records handed to publish(), delivered to every live subscription.
class MockAppConfigurationService : public AppConfigurationService<OrbidAppConfiguration> {
public:
    explicit MockAppConfigurationService(
        OrbidAppConfiguration configuration = OrbidAppConfiguration::defaultConfiguration());

    // The configuration given at construction, after 100 milliseconds.
    QCoro::Task<OrbidAppConfiguration> getConfiguration() override;
    ConfigurationSubscription onUpdate(Listener onRecord) override;

    void publish(const OrbidAppConfiguration& record);

private:
    OrbidAppConfiguration m_configuration;
    std::map<int, Listener> m_listeners;
    int m_nextListenerId = 0;
};

} // namespace kiosk
