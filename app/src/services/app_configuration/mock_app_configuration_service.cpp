/*
 * Serves a fixed record and relays published ones to listeners held in a map under increasing ids,
 * so a round calls them in the order they subscribed. Ending a subscription erases its entry.
 */
#include "services/app_configuration/mock_app_configuration_service.h"

#include <QCoro/QCoroTimer>
#include <chrono>
#include <vector>

namespace kiosk {

MockAppConfigurationService::MockAppConfigurationService(OrbidAppConfiguration configuration)
    : m_configuration(std::move(configuration)) {}

QCoro::Task<OrbidAppConfiguration> MockAppConfigurationService::getConfiguration() {
    // Copied before suspending, so the result needs nothing from the service after the wait.
    const OrbidAppConfiguration configuration = m_configuration;
    co_await QCoro::sleepFor(std::chrono::milliseconds(100));
    co_return configuration;
}

ConfigurationSubscription MockAppConfigurationService::onUpdate(Listener onRecord) {
    const int id = m_nextListenerId++;
    m_listeners.emplace(id, std::move(onRecord));
    return ConfigurationSubscription([this, id] { m_listeners.erase(id); });
}

void MockAppConfigurationService::publish(const OrbidAppConfiguration& record) {
    // A listener may end its own or another subscription while being called.
    std::vector<int> ids;
    // A listener added during the round is not in this snapshot and first hears the next record.
    for (const auto& [id, listener] : m_listeners)
        ids.push_back(id);
    for (const int id : ids) {
        const auto entry = m_listeners.find(id);
        if (entry == m_listeners.end())
            continue;
        const Listener listener = entry->second; // survives its subscription ending mid-call
        listener(record);
    }
}

} // namespace kiosk
