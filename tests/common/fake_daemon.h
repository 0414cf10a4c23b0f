#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

// A stand-in for the daemon on 127.0.0.1: accepts the kiosk's connection, sends frames written by the
// test and collects the frames the kiosk sends.
class FakeDaemon : public QObject {
    Q_OBJECT
public:
    FakeDaemon();

    bool listen(quint16 port = 0);
    void stopListening() { m_server.close(); }
    quint16 port() const { return m_port; }
    bool hasClient() const { return m_client && m_client->state() == QAbstractSocket::ConnectedState; }
    bool waitForClient(int timeoutMs = 5000);

    // A whole frame around a JSON text, or bytes as they are.
    void send(const QByteArray& json);
    void sendRaw(const QByteArray& bytes);
    void dropClient();
    // Leaves what the kiosk sends unread from now on, so its writes stall once the buffers are full.
    void stopReading();
    // Whether bytes the kiosk sent wait unread (after stopReading).
    bool hasUnreadBytes() const { return m_client && m_client->bytesAvailable() > 0; }
    // Closes the connection at once; with unread bytes the kiosk's side sees it reset.
    void abortClient();

    // Payloads of the frames received so far, in order.
    const QList<QByteArray>& received() const { return m_received; }
    bool waitForFrames(qsizetype count, int timeoutMs = 5000);

    static QByteArray frame(const QByteArray& json);

signals:
    void frameReceived();

private:
    void readFrames();

    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
    quint16 m_port = 0;
    QByteArray m_buffer;
    QList<QByteArray> m_received;
};
