// Serves the catalogue's icon files over plain HTTP on the loopback interface, so that icons given
// as web addresses work offline.
#pragma once

#include <QHttpServer>
#include <QString>

namespace orbidsim {

class IconServer {
public:
    explicit IconServer(QString iconDirectory);

    // Port 0 picks a free port.
    bool listen(quint16 port, QString* error);
    quint16 port() const { return m_port; }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

private:
    QHttpServer m_server;
    QString m_iconDirectory;
    quint16 m_port = 0;
};

} // namespace orbidsim
