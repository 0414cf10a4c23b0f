#pragma once

// The HTTPS client for the management server's web interface, owned by the session.
//
//   ManagementServerClient client;
//   client.setIdentity(security);                        // on every security message from the daemon
//   JsonObjectBody body = co_await client.getJsonObject(url, token);  // throws HttpRequestException
//   Model model = Model::fromJson(body.object);
//
// The server is verified against the default TLS configuration's CA list (the system's roots);
// there is no way to accept an unverified server. The client identity lives in memory only.

#include "api/cancel_token.h"
#include "api/desktop/orbid_protocol.h"
#include "utils/logging/logger.h"

#include <QCoro/QCoroTask>
#include <QSslConfiguration>
#include <QUrl>
#include <memory>
#include <simdjson.h>

class QNetworkAccessManager;

namespace kiosk {

// A JSON object answer; the object points into the parser, so it is valid as long as this value.
struct JsonObjectBody {
    std::unique_ptr<simdjson::dom::parser> parser;
    simdjson::dom::object object;
};

class ManagementServerClient {
public:
    ManagementServerClient();
    ~ManagementServerClient();
    ManagementServerClient(const ManagementServerClient&) = delete;
    ManagementServerClient& operator=(const ManagementServerClient&) = delete;

    // Presents this certificate chain and key (PEM, RSA or EC) in every request started from now
    // on; requests already running finish with the identity they started with. An unreadable
    // identity is logged and leaves the client without one.
    void setIdentity(const Security& security);
    bool hasIdentity() const;

    // GET url without time-out, following up to 5 redirects. Answers the body of a 2xx answer,
    // which must be declared as JSON and be a JSON object. Fails with HttpRequestException; with a
    // token, cancelling it aborts the request.
    QCoro::Task<JsonObjectBody> getJsonObject(QUrl url, std::shared_ptr<CancelToken> token = {});

private:
    // One client identity with the connection pool that belongs to it.
    struct Adapter;

    PrefixLogger m_log;
    std::shared_ptr<Adapter> m_adapter;
};

} // namespace kiosk
