#include "subscribers_utils.h"

#include <algorithm>

namespace kiosk {

void SubscribersUtils::addSubscriber(Key key, std::function<void()> callback) {
    if (std::ranges::find(m_subscribers, key, &decltype(m_subscribers)::value_type::first) ==
        m_subscribers.end())
        m_subscribers.emplace_back(key, std::move(callback));
}

void SubscribersUtils::removeSubscriber(Key key) {
    std::erase_if(m_subscribers, [key](const auto& subscriber) { return subscriber.first == key; });
}

void SubscribersUtils::callAllSubscribers() const {
    // Callbacks may subscribe or unsubscribe (a screen closing itself), so the round follows a
    // snapshot of the keys and looks each one up again before calling it.
    std::vector<Key> keys;
    keys.reserve(m_subscribers.size());
    for (const auto& subscriber : m_subscribers)
        keys.push_back(subscriber.first);
    for (Key key : keys) {
        const auto found = std::ranges::find(m_subscribers, key, &decltype(m_subscribers)::value_type::first);
        if (found == m_subscribers.end())
            continue;
        const std::function<void()> callback = found->second;
        callback();
    }
}

} // namespace kiosk
