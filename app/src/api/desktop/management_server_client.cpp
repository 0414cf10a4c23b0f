#include "api/desktop/management_server_client.h"

#include "api/handle_request_error.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslKey>

namespace kiosk {

namespace {

constexpr int maximumRedirects = 5;

// Replies and managers may be released while one of their own signals is being delivered.
struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

QSslKey readPrivateKey(const QByteArray& pem) {
    for (const QSsl::KeyAlgorithm algorithm : {QSsl::Rsa, QSsl::Ec}) {
        QSslKey key(pem, algorithm, QSsl::Pem);
        if (!key.isNull())
            return key;
    }
    return {};
}

bool isDeclaredJson(const QNetworkReply& reply) {
    const QString contentType = reply.header(QNetworkRequest::ContentTypeHeader).toString();
    const QString mimeType = contentType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    return mimeType == QLatin1String("application/json") || mimeType.endsWith(QLatin1String("+json"));
}

JsonObjectBody successBody(QNetworkReply& reply) {
    const QUrl url = reply.request().url();
    const auto badFormat = [&url](const QString& problem) {
        return HttpRequestException(HttpRequestException::Kind::badResponseFormat, url, problem);
    };
    // The screens need a JSON object; any other answer is reported as a bad format.
    if (!isDeclaredJson(reply))
        throw badFormat(QStringLiteral("The response is not declared as JSON"));
    const QByteArray text = reply.readAll();
    JsonObjectBody body{std::make_unique<simdjson::dom::parser>(), {}};
    simdjson::dom::element root;
    if (const auto error = body.parser->parse(text.constData(), size_t(text.size())).get(root))
        throw badFormat(QStringLiteral("Malformed JSON: ") +
                        QString::fromUtf8(simdjson::error_message(error)));
    if (root.get(body.object) != simdjson::SUCCESS)
        throw badFormat(QStringLiteral("The response is not a JSON object"));
    return body;
}

// Starts from the default configuration, so the CA list stays the system's roots.
QSslConfiguration baseSslConfiguration() {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // Some management servers still renegotiate without RFC 5746.
    configuration.setSslOption(QSsl::SslOptionDisableLegacyRenegotiation, false);
    return configuration;
}

} // namespace

struct ManagementServerClient::Adapter {
    explicit Adapter(QSslConfiguration configuration)
        : manager(new QNetworkAccessManager), sslConfiguration(std::move(configuration)) {}

    // A manager per identity: Qt pools connections whatever the client certificate, so a new
    // identity must never ride on a connection opened with the old one.
    std::unique_ptr<QNetworkAccessManager, DeleteLater> manager;
    QSslConfiguration sslConfiguration;
    bool hasIdentity = false;
};

ManagementServerClient::ManagementServerClient()
    : m_log(getPrefixLogger(QStringLiteral("[ORBID] "))),
      m_adapter(std::make_shared<Adapter>(baseSslConfiguration())) {}

ManagementServerClient::~ManagementServerClient() = default;

void ManagementServerClient::setIdentity(const Security& security) {
    auto adapter = std::make_shared<Adapter>(baseSslConfiguration());
    const QList<QSslCertificate> chain = QSslCertificate::fromData(security.certificate.toUtf8(), QSsl::Pem);
    const QSslKey key = readPrivateKey(security.privateKey.toUtf8());
    if (chain.isEmpty() || key.isNull()) {
        // Never log the texts themselves: the key is the device's secret.
        m_log.e(QStringLiteral("The security message holds no readable client certificate and private key; "
                               "web requests go without a client identity"));
    } else {
        adapter->sslConfiguration.setLocalCertificateChain(chain);
        adapter->sslConfiguration.setPrivateKey(key);
        adapter->hasIdentity = true;
    }
    m_adapter = std::move(adapter);
}

bool ManagementServerClient::hasIdentity() const {
    return m_adapter->hasIdentity;
}

QCoro::Task<JsonObjectBody> ManagementServerClient::getJsonObject(QUrl url,
                                                                  std::shared_ptr<CancelToken> token) {
    if (token && token->isCancelled())
        throw HttpRequestException(HttpRequestException::Kind::cancelled, url,
                                   QStringLiteral("Cancelled before the request started"));
    // Held to the end: a later identity must not take this request's manager away.
    const std::shared_ptr<Adapter> adapter = m_adapter;
    QNetworkRequest request(url);
    request.setMaximumRedirectsAllowed(maximumRedirects);
    request.setSslConfiguration(adapter->sslConfiguration);
    const std::unique_ptr<QNetworkReply, DeleteLater> reply(adapter->manager->get(request));
    if (token)
        QObject::connect(token.get(), &CancelToken::cancelled, reply.get(), &QNetworkReply::abort);
    co_await qCoro(reply.get()).waitForFinished();

    if (reply->error() == QNetworkReply::OperationCanceledError)
        throw HttpRequestException(HttpRequestException::Kind::cancelled, url, reply->errorString());
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        throw HttpRequestException(HttpRequestException::Kind::noResponse, url, reply->errorString());
    const int statusCode = status.toInt();
    if (statusCode < 200 || statusCode > 299)
        throw HttpRequestException(HttpRequestException::Kind::errorStatus, url, reply->errorString(),
                                   statusCode, reply->readAll());
    co_return successBody(*reply);
}

} // namespace kiosk
