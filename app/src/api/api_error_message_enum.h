#pragma once

// The error state a screen keeps after a failed load. failedToFetchData stands for any
// ServerApiException that is neither a cancellation nor a lock; the screen shows it as
// "Failed to load data". toString() gives the log form, e.g. "ApiErrorMessage.failedToFetchData".

#include <QString>

namespace kiosk {

enum class ApiErrorMessage { failedToFetchData };

inline QString toString(ApiErrorMessage message) {
    switch (message) {
    case ApiErrorMessage::failedToFetchData:
        return QStringLiteral("ApiErrorMessage.failedToFetchData");
    }
    Q_UNREACHABLE();
}

} // namespace kiosk
