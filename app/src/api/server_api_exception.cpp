/*
 * Builds the exception's message and text form from an optional detail, keeping an absent detail
 * distinct from an empty one.
 */
#include "server_api_exception.h"

namespace kiosk {

// The base is initialised before m_detail, so detail is copied before it is moved from.
ServerApiException::ServerApiException(std::optional<QString> detail)
    : KioskException(detail.value_or(QString())), m_detail(std::move(detail)) {}

QString ServerApiException::toString() const {
    if (!m_detail)
        return QStringLiteral("ServerApiException");
    return QStringLiteral("ServerApiException: ") + *m_detail;
}

ServerApiTimeoutException::ServerApiTimeoutException() : ServerApiException(QStringLiteral("Timeout")) {}

} // namespace kiosk
