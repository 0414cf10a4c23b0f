#pragma once

// The change signal that every filter carries; subscribers connect to it.
//
//   connect(&filter, &SubscribersUtils::changed, this, [this] { rerender(); });
//   filter.callAllSubscribers();   // emits changed()
//
// A connection ends with its receiver, so nobody unsubscribes by hand; a subscriber that goes (or
// is disconnected) during a round is not called after that.

#include <QObject>

namespace kiosk {

class SubscribersUtils : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void callAllSubscribers() { emit changed(); }

signals:
    void changed();
};

} // namespace kiosk
