#pragma once

// Translation of failed management-server requests into the exceptions screens react to.
//
//   auto body = co_await handleRequestErrors(client.getJsonObject(url, token), api.deviceLockedState());
//
// The request reports its own failures as HttpRequestException; handleRequestErrors turns them into
// ServerApiCancelledException, ServerApiDeviceLockedException (status 423, setting the locked flag),
// ServerApiBadFormatException or ServerApiException with their log lines. A success clears the
// locked flag. Any other exception passes through unchanged.

#include "api/server_api.h"
#include "api/server_api_exception.h"
#include "utils/kiosk_exception.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QUrl>
#include <memory>
#include <optional>

namespace kiosk {

// A failure of the HTTP client. Its text (the client's own error text) is what a caller sees as
// the failure's detail when the server gave none.
class HttpRequestException : public KioskException {
public:
    enum class Kind {
        cancelled,         // aborted through the cancel token
        noResponse,        // no HTTP answer: unreachable, refused, TLS failure
        badResponseFormat, // a success whose body is not the JSON object asked for
        errorStatus,       // an HTTP answer outside 200-299
    };

    HttpRequestException(Kind kind, QUrl url, QString failureText, int statusCode = 0, QByteArray body = {})
        : KioskException(std::move(failureText)), m_kind(kind), m_url(std::move(url)),
          m_statusCode(statusCode), m_body(std::move(body)) {}

    Kind kind() const { return m_kind; }
    const QUrl& url() const { return m_url; }
    // Only for errorStatus.
    int statusCode() const { return m_statusCode; }
    const QByteArray& body() const { return m_body; }

    QString typeName() const override { return QStringLiteral("HttpRequestException"); }
    QString toString() const override { return message(); }

private:
    Kind m_kind;
    QUrl m_url;
    int m_statusCode;
    QByteArray m_body;
};

// Logs a failed request as its kind asks and throws the exception screens react to.
[[noreturn]] void throwForRequestFailure(const HttpRequestException& failure,
                                         DeviceLockedState& deviceLockedState);

// Runs request and translates its failures. The locked flag is shared: a request still running when
// its session ends must find the flag it sets when the answer finally comes.
template <typename T>
QCoro::Task<T> handleRequestErrors(QCoro::Task<T> request, std::shared_ptr<DeviceLockedState> deviceLockedState) {
    std::optional<HttpRequestException> failure;
    try {
        T result = co_await std::move(request);
        deviceLockedState->locked = false;
        co_return result;
    } catch (const HttpRequestException& error) {
        failure = error;
    }
    throwForRequestFailure(*failure, *deviceLockedState);
}

} // namespace kiosk
