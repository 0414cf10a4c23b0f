#pragma once

// Failures of the daemon link and the management-server requests that screens react to.
//
//   try { co_await api.getFilesetsList(token); }
//   catch (const ServerApiCancelledException&) { /* the screen moved on: ignore */ }
//   catch (const ServerApiDeviceLockedException&) { /* also catches ServerApiDeviceMissingException */ }
//   catch (const ServerApiException& e) { /* ApiErrorMessage::failedToFetchData; e.detail() */ }
//
// Every kind has the text form of the base class ("ServerApiException" or "ServerApiException: <detail>");
// typeName() names the concrete class for the log.

#include "utils/kiosk_exception.h"

#include <optional>

namespace kiosk {

class ServerApiException : public KioskException {
public:
    explicit ServerApiException(std::optional<QString> detail = std::nullopt);

    const std::optional<QString>& detail() const { return m_detail; }
    QString typeName() const override { return QStringLiteral("ServerApiException"); }
    QString toString() const override;

private:
    std::optional<QString> m_detail;
};

// The daemon did not answer a request in time; detail "Timeout".
class ServerApiTimeoutException : public ServerApiException {
public:
    ServerApiTimeoutException();
    QString typeName() const override { return QStringLiteral("ServerApiTimeoutException"); }
};

// The details of a fileset the session does not know were asked for.
class ServerApiNotFoundException : public ServerApiException {
public:
    QString typeName() const override { return QStringLiteral("ServerApiNotFoundException"); }
};

// The operation's cancel token was cancelled, or its web request was aborted.
class ServerApiCancelledException : public ServerApiException {
public:
    QString typeName() const override { return QStringLiteral("ServerApiCancelledException"); }
};

// The daemon reports the device locked, or the server answered with status 423.
class ServerApiDeviceLockedException : public ServerApiException {
public:
    QString typeName() const override { return QStringLiteral("ServerApiDeviceLockedException"); }
};

// The daemon reports the device missing; handled wherever the locked case is.
class ServerApiDeviceMissingException : public ServerApiDeviceLockedException {
public:
    QString typeName() const override { return QStringLiteral("ServerApiDeviceMissingException"); }
};

// A web response body failed to parse.
class ServerApiBadFormatException : public ServerApiException {
public:
    QString typeName() const override { return QStringLiteral("ServerApiBadFormatException"); }
};

} // namespace kiosk
