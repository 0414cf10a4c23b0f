// The management server's web interface as the kiosk uses it: HTTPS on the loopback interface with
// client-certificate authentication, serving a device's information and VPP invitations and the
// organisation's texts from the catalogue, with scriptable failures.
#pragma once

#include <QAbstractHttpServer>
#include <QHttpServerResponder>
#include <QJsonObject>
#include <QSslCertificate>
#include <QString>
#include <functional>
#include <list>
#include <map>
#include <optional>

namespace orbidsim {

// How an endpoint answers (control command "web <endpoint> <mode>").
struct WebMode {
    enum class Kind {
        normal,    // 200 with the catalogue's content
        locked,    // 423, as for a locked device
        error,     // 500 with a JSON body {"detail": text}
        errorHtml, // 500 with an HTML body
        malformed, // 200 declared as JSON, but cut short
        notObject, // 200 with a JSON list
        slow,      // the normal answer after delayMs
        redirect,  // the next `redirects` requests are sent to the endpoint again, then the normal answer
    };
    Kind kind = Kind::normal;
    QString detail;
    int delayMs = 0;
    int redirects = 0;

    // "ok", "locked", "error [detail text]", "error-html", "malformed", "not-object", "slow <ms>",
    // "redirect <count>".
    static std::optional<WebMode> parse(const QString& text, QString* error);
};

// PEM files: the server's certificate and key, and the CA that client certificates must chain to.
struct ServerTlsFiles {
    QString certificate;
    QString privateKey;
    QString clientCa;
};

class ManagementServer : public QAbstractHttpServer {
    Q_OBJECT

public:
    // content: the catalogue's "managementServer" object; deviceId: the id that the device paths
    // must name (the controller state's "deviceId").
    ManagementServer(QJsonObject content, std::function<QString()> deviceId, QObject* parent = nullptr);

    // Listens on 127.0.0.1 and, where available, ::1; port 0 picks a free port.
    bool listen(quint16 port, const ServerTlsFiles& files, QString* error);
    quint16 port() const { return m_port; }
    // endpoint: "information", "users-to-invite", "organization_info" or "*" for all; returns ""
    // or why nothing changed.
    QString setMode(const QString& endpoint, const QString& modeText);

    static QStringList endpointNames();

signals:
    // Every request that passed the TLS handshake, with the certificate the client presented.
    void requestReceived(const QString& path, const QSslCertificate& clientCertificate);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    void answer(const QString& endpoint, QHttpServerResponder& responder);
    void answerLater(const QString& endpoint, QHttpServerResponder responder, QTcpSocket* socket,
                     int delayMs);

    QJsonObject m_content;
    std::function<QString()> m_deviceId;
    std::map<QString, WebMode> m_modes;
    std::list<QHttpServerResponder> m_delayed;
    quint16 m_port = 0;
};

} // namespace orbidsim
