#pragma once

// One filter of the home screen: an optional value whose every change notifies the subscribers.
//
//   Filter<QString> search;
//   connect(&search, &SubscribersUtils::changed, this, [this] { rerender(); });
//   search.set(QStringLiteral("office"));   // notifies, also when the value is unchanged
//   search.reset();                         // no value; notifies
//   FilterWithOptions<FilesetType> type;
//   type.addAvailableOption(FilesetType::app);   // options change silently
//   type.resetIfUnavailable();                   // clears a value that is no longer offered

#include "utils/search_and_filter/subscribers_utils.h"

#include <QString>
#include <optional>
#include <set>
#include <type_traits>

namespace kiosk {

template <typename T> class Filter : public SubscribersUtils {
public:
    const std::optional<T>& value() const { return m_value; }

    void set(std::optional<T> newValue) {
        m_value = std::move(newValue);
        callAllSubscribers();
    }
    void reset() { set(std::nullopt); }

    // A value is present and, for texts, not empty.
    bool isNotEmpty() const {
        if constexpr (std::is_same_v<T, QString>)
            return m_value && !m_value->isEmpty();
        else
            return m_value.has_value();
    }

private:
    std::optional<T> m_value;
};

template <typename T> class FilterWithOptions : public Filter<T> {
public:
    const std::set<T>& availableOptions() const { return m_availableOptions; }
    void addAvailableOption(T option) { m_availableOptions.insert(std::move(option)); }
    void resetAvailableOptions() { m_availableOptions.clear(); }

    // Resets (and so notifies) unless the value is one of the options; no value counts as unavailable.
    void resetIfUnavailable() {
        if (!this->value() || !m_availableOptions.contains(*this->value()))
            this->reset();
    }

private:
    std::set<T> m_availableOptions;
};

} // namespace kiosk
