/*
 * Answers HTTP requests under /icons/ with PNG files from one directory, and with 404 when the
 * name fails the pattern or the file does not open. The address from baseUrl() can be used only
 * after listen() has succeeded.
 */
#include "icon_server.h"

#include <QDir>
#include <QFile>
#include <QHttpServerResponse>
#include <QRegularExpression>

namespace orbidsim {

IconServer::IconServer(QString iconDirectory) : m_iconDirectory(std::move(iconDirectory)) {
    m_server.route(QStringLiteral("/icons/<arg>"), [this](const QString& name) {
        // Plain file names only: nothing outside the icon folder can be requested.
        static const QRegularExpression safeName(QStringLiteral("^[A-Za-z0-9_-]+\\.png$"));
        QFile file(QDir(m_iconDirectory).filePath(name));
        if (!safeName.match(name).hasMatch() || !file.open(QIODevice::ReadOnly))
            return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
        return QHttpServerResponse("image/png", file.readAll());
    });
}

bool IconServer::listen(quint16 port, QString* error) {
    // QHttpServer returns the port it bound, or 0 on failure, so a requested 0 is replaced by the
    // real number.
    m_port = m_server.listen(QHostAddress::LocalHost, port);
    if (m_port == 0) {
        *error = QStringLiteral("cannot listen for HTTP on 127.0.0.1:%1").arg(port);
        return false;
    }
    m_server.listen(QHostAddress::LocalHostIPv6, m_port); // optional: not every machine has ::1
    return true;
}

} // namespace orbidsim
