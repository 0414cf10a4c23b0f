#pragma once

// A set of change callbacks, called in the order they subscribed.
//
//   filter.addSubscriber(this, [this] { rerender(); });   // again with the same key: no change
//   filter.removeSubscriber(this);                        // e.g. in the destructor
//   filter.callAllSubscribers();
//
// A subscriber is known by its key (usually the subscribing object), since callbacks cannot be
// compared.

#include <functional>
#include <utility>
#include <vector>

namespace kiosk {

class SubscribersUtils {
public:
    using Key = const void*;

    void addSubscriber(Key key, std::function<void()> callback);
    void removeSubscriber(Key key);
    // A subscriber removed by an earlier callback of the same round is not called.
    void callAllSubscribers() const;

private:
    std::vector<std::pair<Key, std::function<void()>>> m_subscribers;
};

} // namespace kiosk
