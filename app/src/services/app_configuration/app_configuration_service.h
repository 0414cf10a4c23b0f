#pragma once

#include <QCoro/QCoroTask>
#include <functional>
#include <utility>

namespace kiosk {

// Keeps one configuration watch alive; destroying (or reset()) ends the watch, after
// which the listener is never called again. A default-constructed subscription watches nothing.
class [[nodiscard]] ConfigurationSubscription {
public:
    ConfigurationSubscription() = default;
    explicit ConfigurationSubscription(std::function<void()> cancel) : m_cancel(std::move(cancel)) {}
    ~ConfigurationSubscription() { reset(); }

    ConfigurationSubscription(ConfigurationSubscription&& other) noexcept
        : m_cancel(std::exchange(other.m_cancel, nullptr)) {}
    ConfigurationSubscription& operator=(ConfigurationSubscription&& other) noexcept {
        if (this != &other) {
            reset();
            m_cancel = std::exchange(other.m_cancel, nullptr);
        }
        return *this;
    }
    ConfigurationSubscription(const ConfigurationSubscription&) = delete;
    ConfigurationSubscription& operator=(const ConfigurationSubscription&) = delete;

    void reset() {
        if (auto cancel = std::exchange(m_cancel, nullptr))
            cancel();
    }

private:
    std::function<void()> m_cancel;
};

// Reads a configuration record and reports fresh records when the source changes.
template <typename Config> class AppConfigurationService {
public:
    using Listener = std::function<void(const Config&)>;

    virtual ~AppConfigurationService() = default;

    // The configuration as it is now.
    virtual QCoro::Task<Config> getConfiguration() = 0;

    // Starts a watch of its own and calls onRecord, on the event loop, with a fresh record
    // for every detected change. The subscription must not outlive the service.
    virtual ConfigurationSubscription onUpdate(Listener onRecord) = 0;
};

} // namespace kiosk
