/*
 * Answers HTTPS requests on the loopback addresses with JSON taken from a catalogue, or with a
 * failure chosen per endpoint. listen() loads the TLS files and binds one TLS server per address
 * family. Each request then passes through handleRequest(), which checks method, path and device
 * id and hands over to answer(), either at once or through a timer in answerLater(). The two sides
 * meet in m_modes: setMode() writes it from parsed text, and answer() reads it and counts
 * redirects down in it.
 */
#include "management_server.h"

#include "sim_log.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>

namespace orbidsim {
namespace {

using StatusCode = QHttpServerResponder::StatusCode;

const QString kAllEndpoints = QStringLiteral("*");

// Endpoint name -> key of its answer in the catalogue's "managementServer" object.
const std::map<QString, QString>& contentKeys() {
    // These keys also define which names setMode() accepts. A new endpoint needs an entry here and
    // a route in handleRequest(), because answer() looks its name up with at(), which throws for
    // an unknown one.
    static const std::map<QString, QString> keys = {
        {QStringLiteral("information"), QStringLiteral("information")},
        {QStringLiteral("users-to-invite"), QStringLiteral("usersToInvite")},
        {QStringLiteral("organization_info"), QStringLiteral("organizationInfo")},
    };
    return keys;
}

std::optional<QByteArray> readFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return file.readAll();
}

// Builds the TLS settings or returns nullopt with the reason in *error. Each file is read only if
// the one before it was, so *error keeps the first failure, and a value in clientCa implies that
// the other two have one as well.
std::optional<QSslConfiguration> serverConfiguration(const ServerTlsFiles& files, QString* error) {
    const std::optional<QByteArray> certificate = readFile(files.certificate, error);
    const std::optional<QByteArray> key = certificate ? readFile(files.privateKey, error) : std::nullopt;
    const std::optional<QByteArray> clientCa = key ? readFile(files.clientCa, error) : std::nullopt;
    if (!clientCa)
        return std::nullopt;
    // QSslKey must be told the algorithm and is null when the data does not fit it, so RSA is
    // tried first and then EC.
    QSslKey privateKey(*key, QSsl::Rsa);
    if (privateKey.isNull())
        privateKey = QSslKey(*key, QSsl::Ec);
    const QList<QSslCertificate> chain = QSslCertificate::fromData(*certificate);
    const QList<QSslCertificate> clientCas = QSslCertificate::fromData(*clientCa);
    if (chain.isEmpty() || privateKey.isNull() || clientCas.isEmpty()) {
        *error = QStringLiteral("the server certificate, its key or the client CA is not readable PEM");
        return std::nullopt;
    }
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificateChain(chain);
    configuration.setPrivateKey(privateKey);
    // Only clients with a certificate from this CA get in, as with the real server.
    configuration.setCaCertificates(clientCas);
    // Server sockets by default ask for a client certificate without insisting on one; VerifyPeer
    // makes the handshake fail when it is absent or does not verify.
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return configuration;
}

// Compact, as a real server sends it (QJsonDocument's own writer indents).
void writeJson(QHttpServerResponder& responder, const QJsonDocument& document,
               StatusCode status = StatusCode::Ok) {
    responder.write(document.toJson(QJsonDocument::Compact), "application/json", status);
}

// Gives the first common name for the log line. "none" covers both a null certificate and one
// without a common name.
QString clientName(const QSslCertificate& certificate) {
    const QStringList names = certificate.subjectInfo(QSslCertificate::CommonName);
    return names.isEmpty() ? QStringLiteral("none") : names.first();
}

} // namespace

// Splits at the first space and trims the remainder, so "slow  1500" gives the word "slow" and the
// rest "1500". *error is written only when nullopt is returned.
std::optional<WebMode> WebMode::parse(const QString& text, QString* error) {
    const QString trimmed = text.trimmed();
    const QString word = trimmed.section(QLatin1Char(' '), 0, 0);
    const QString rest = trimmed.section(QLatin1Char(' '), 1).trimmed();
    WebMode mode;
    if (word == QLatin1String("ok")) {
        mode.kind = Kind::normal;
    } else if (word == QLatin1String("locked")) {
        mode.kind = Kind::locked;
    } else if (word == QLatin1String("error")) {
        mode.kind = Kind::error;
        mode.detail = rest.isEmpty() ? QStringLiteral("Internal server error") : rest;
    } else if (word == QLatin1String("error-html")) {
        mode.kind = Kind::errorHtml;
    } else if (word == QLatin1String("malformed")) {
        mode.kind = Kind::malformed;
    } else if (word == QLatin1String("not-object")) {
        mode.kind = Kind::notObject;
    } else if (word == QLatin1String("redirect")) {
        bool isNumber = false;
        mode.kind = Kind::redirect;
        // A missing, non-numeric or overflowing count leaves isNumber false and is rejected. Zero
        // is accepted and behaves like "ok", since answer() redirects only while the count is
        // above 0.
        mode.redirects = rest.toInt(&isNumber);
        if (!isNumber || mode.redirects < 0) {
            *error = QStringLiteral("redirect takes a number of redirects");
            return std::nullopt;
        }
    } else if (word == QLatin1String("slow")) {
        bool isNumber = false;
        mode.kind = Kind::slow;
        mode.delayMs = rest.toInt(&isNumber);
        if (!isNumber || mode.delayMs < 0) {
            *error = QStringLiteral("slow takes a number of milliseconds");
            return std::nullopt;
        }
    } else {
        *error = QStringLiteral(
            "expected ok, locked, error [detail], error-html, malformed, not-object, slow <ms> or "
            "redirect <count>");
        return std::nullopt;
    }
    return mode;
}

// The id is kept as a function and called for each device request, so a change of id takes effect
// without restarting the server.
ManagementServer::ManagementServer(QJsonObject content, std::function<QString()> deviceId, QObject* parent)
    : QAbstractHttpServer(parent), m_content(std::move(content)), m_deviceId(std::move(deviceId)) {}

// The names come in the map's sorted order: information, organization_info, users-to-invite.
QStringList ManagementServer::endpointNames() {
    QStringList names;
    for (const auto& [name, key] : contentKeys())
        names.append(name);
    return names;
}

bool ManagementServer::listen(quint16 port, const ServerTlsFiles& files, QString* error) {
    const std::optional<QSslConfiguration> configuration = serverConfiguration(files, error);
    if (!configuration)
        return false;
    for (const QHostAddress& address :
         {QHostAddress(QHostAddress::LocalHost), QHostAddress(QHostAddress::LocalHostIPv6)}) {
        auto* server = new QSslServer(this);
        server->setSslConfiguration(*configuration);
        // This handler only logs. Nothing calls ignoreSslErrors(), so the connection stays
        // refused.
        connect(server, &QSslServer::sslErrors, this, [](QSslSocket*, const QList<QSslError>& errors) {
            QStringList texts;
            for (const QSslError& sslError : errors)
                texts.append(sslError.errorString());
            logLine(QStringLiteral("web: TLS handshake refused: ") + texts.join(QStringLiteral("; ")));
        });
        // A kiosk that picked "localhost" may try either family, so both listen on the same port.
        if (!server->listen(address, m_port == 0 ? port : m_port)) {
            // IPv4 is tried first and must succeed. With port 0 the system picks its port, which
            // m_port then carries to the ::1 attempt. A failure on ::1 ends the loop but still
            // counts as success, and leaves *error untouched.
            const bool optional = address == QHostAddress(QHostAddress::LocalHostIPv6);
            if (!optional)
                *error = QStringLiteral("cannot listen for HTTPS on 127.0.0.1:%1: %2")
                             .arg(port)
                             .arg(server->errorString());
            delete server;
            if (optional) // not every machine has ::1
                break;
            return false;
        }
        // bind() expects a server that is already listening, so it comes after listen() has
        // succeeded.
        m_port = server->serverPort();
        bind(server);
    }
    return true;
}

// Both the endpoint and the mode text are checked before m_modes is touched, so a rejected command
// leaves the earlier modes in force.
QString ManagementServer::setMode(const QString& endpoint, const QString& modeText) {
    if (endpoint != kAllEndpoints && !contentKeys().count(endpoint))
        return QStringLiteral("unknown endpoint \"%1\" (one of %2 or *)")
            .arg(endpoint, endpointNames().join(", "));
    QString error;
    const std::optional<WebMode> mode = WebMode::parse(modeText, &error);
    if (!mode)
        return error;
    if (endpoint == kAllEndpoints) {
        // Each endpoint gets its own copy, so after "* redirect 2" each one counts down its own
        // two redirects.
        for (const auto& [name, key] : contentKeys())
            m_modes[name] = *mode;
    } else {
        m_modes[endpoint] = *mode;
    }
    return {};
}

// Returning false passes the request on to missingHandler(); true means that a response was
// written or is waiting in m_delayed. The signal and the log line come before any check, so
// rejected requests are reported too.
bool ManagementServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    // The second group can only match names that are keys in contentKeys(), which lets it serve
    // directly as the endpoint.
    static const QRegularExpression devicePath(
        QStringLiteral("^/kiosk/v2/desktop/([^/]+)/(information|users-to-invite)$"));
    // Routed on the path as sent: an encoded "/" inside a segment does not split it.
    const QString path = request.url().path(QUrl::FullyEncoded);
    const auto* sslSocket = qobject_cast<QSslSocket*>(socket);
    const QSslCertificate clientCertificate = sslSocket ? sslSocket->peerCertificate() : QSslCertificate();
    emit requestReceived(path, clientCertificate);
    logLine(QStringLiteral("web: %1 client=%2").arg(path, clientName(clientCertificate)));

    QHttpServerResponder responder = makeResponder(request, socket);
    // The method is checked before the path, so a POST to an unknown path gets 405 rather than
    // 404. Neither this reply nor the one for an unknown device uses up a redirect.
    if (request.method() != QHttpServerRequest::Method::Get) {
        writeJson(responder, QJsonDocument(QJsonObject{{"detail", "Method not allowed"}}),
                  StatusCode::MethodNotAllowed);
        return true;
    }
    QString endpoint;
    if (path == QLatin1String("/api/organization_info")) {
        endpoint = QStringLiteral("organization_info");
    } else if (const QRegularExpressionMatch match = devicePath.match(path); match.hasMatch()) {
        // Compared as the server reads a path segment: percent-encoding undone.
        if (QUrl::fromPercentEncoding(match.captured(1).toUtf8()) != m_deviceId()) {
            writeJson(responder, QJsonDocument(QJsonObject{{"detail", "Unknown device"}}),
                      StatusCode::NotFound);
            return true;
        }
        endpoint = match.captured(2);
    } else {
        return false;
    }
    // An endpoint that was never configured gets a default entry here, which is the normal mode.
    const WebMode mode = m_modes[endpoint];
    if (mode.kind == WebMode::Kind::slow)
        answerLater(endpoint, std::move(responder), socket, mode.delayMs);
    else
        answer(endpoint, responder);
    return true;
}

void ManagementServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    makeResponder(request, socket)
        .write(QJsonDocument(QJsonObject{{"detail", "Not found"}}), StatusCode::NotFound);
}

void ManagementServer::answer(const QString& endpoint, QHttpServerResponder& responder) {
    // A reference, because the countdown below must persist in m_modes between requests. With
    // "redirect 2" the first request is sent to hops-left=1, the second to hops-left=0, and the
    // third gets the content. The query is only informative: routing looks at the path alone.
    WebMode& mode = m_modes[endpoint];
    if (mode.kind == WebMode::Kind::redirect && mode.redirects > 0) {
        // Relative to the request's path, whose last segment is the endpoint's name.
        const QByteArray location = endpoint.toUtf8() + "?hops-left=" + QByteArray::number(--mode.redirects);
        responder.write({{"Location", location}, {"Content-Length", "0"}}, StatusCode::Found);
        return;
    }
    switch (mode.kind) {
    // A slow answer arrives here once its delay is over, and a redirect once its count is 0. A key
    // absent from the catalogue yields an empty object.
    case WebMode::Kind::normal:
    case WebMode::Kind::slow:
    case WebMode::Kind::redirect:
        writeJson(responder, QJsonDocument(m_content.value(contentKeys().at(endpoint)).toObject()));
        return;
    case WebMode::Kind::locked:
        writeJson(responder, QJsonDocument(QJsonObject{{"detail", "Device is locked"}}), StatusCode::Locked);
        return;
    case WebMode::Kind::error:
        writeJson(responder, QJsonDocument(QJsonObject{{"detail", mode.detail}}),
                  StatusCode::InternalServerError);
        return;
    case WebMode::Kind::errorHtml:
        responder.write("<html><body><h1>Server Error (500)</h1></body></html>", "text/html",
                        StatusCode::InternalServerError);
        return;
    case WebMode::Kind::malformed:
        // The body stops inside a string value, so the HTTP response itself is complete and the
        // failure appears only when the client parses the JSON.
        responder.write(R"({"organization_name": "Velbrook)", "application/json");
        return;
    case WebMode::Kind::notObject:
        // Valid JSON with the usual content as the single element of a list, so parsing succeeds
        // and only a check for a top-level object fails.
        writeJson(responder, QJsonDocument(QJsonArray{m_content.value(contentKeys().at(endpoint))}));
        return;
    }
}

// Parks the responder until the timer fires. answer() looks the mode up again at that point, so a
// request delayed by "slow 5000" gets the locked reply if the endpoint is set to "locked" in the
// meantime.
void ManagementServer::answerLater(const QString& endpoint, QHttpServerResponder responder,
                                   QTcpSocket* socket, int delayMs) {
    m_delayed.push_back(std::move(responder));
    // The lambda keeps this iterator. A std::list leaves it valid while other delayed requests are
    // added or erased, in whatever order their timers fire.
    const auto delayed = std::prev(m_delayed.end());
    QTimer::singleShot(delayMs, this, [this, endpoint, delayed, connection = QPointer<QTcpSocket>(socket)] {
        // A client that gave up has closed the connection, and its socket is gone.
        if (connection)
            answer(endpoint, *delayed);
        // Erased whether or not an answer was sent, and only afterwards, since answer() still uses
        // the element.
        m_delayed.erase(delayed);
    });
}

} // namespace orbidsim
