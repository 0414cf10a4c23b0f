/*
 * Plays the daemon's end of the kiosk's connection on the test's own event loop. A message travels
 * in either direction as a four-byte big-endian length followed by that many payload bytes.
 * listen() comes first, since port() is known only after it. The socket accepted last is the one
 * that the sending, stalling and closing methods act on; without a client they do nothing.
 */
#include "common/fake_daemon.h"

#include <QTest>
#include <QtEndian>

FakeDaemon::FakeDaemon() {
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            m_client = socket;
            // Half a frame left by an earlier connection would otherwise be taken for the start of
            // this one's first frame.
            m_buffer.clear();
            connect(socket, &QTcpSocket::readyRead, this, &FakeDaemon::readFrames);
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

bool FakeDaemon::listen(quint16 port) {
    // The kiosk connects to "localhost", which may resolve to either family.
    if (!m_server.listen(QHostAddress::Any, port))
        return false;
    m_port = m_server.serverPort();
    return true;
}

bool FakeDaemon::waitForClient(int timeoutMs) {
    return QTest::qWaitFor([this] { return hasClient(); }, timeoutMs);
}

QByteArray FakeDaemon::frame(const QByteArray& json) {
    QByteArray bytes(4, '\0');
    qToBigEndian<qint32>(qint32(json.size()), bytes.data());
    return bytes + json;
}

void FakeDaemon::send(const QByteArray& json) {
    sendRaw(frame(json));
}

void FakeDaemon::sendRaw(const QByteArray& bytes) {
    if (m_client) {
        m_client->write(bytes);
        m_client->flush();
    }
}

void FakeDaemon::dropClient() {
    if (m_client)
        m_client->disconnectFromHost();
}

void FakeDaemon::stopReading() {
    if (m_client) {
        disconnect(m_client, &QTcpSocket::readyRead, this, &FakeDaemon::readFrames);
        // Qt goes on reading into its own buffer even with no slot connected; the limit of one
        // byte makes the data pile up in the system's buffers instead.
        m_client->setReadBufferSize(1);
    }
}

void FakeDaemon::abortClient() {
    if (m_client)
        m_client->abort();
}

bool FakeDaemon::waitForFrames(qsizetype count, int timeoutMs) {
    return QTest::qWaitFor([&] { return m_received.size() >= count; }, timeoutMs);
}

void FakeDaemon::readFrames() {
    m_buffer += m_client->readAll();
    while (m_buffer.size() >= 4) {
        const qint32 length = qFromBigEndian<qint32>(m_buffer.constData());
        // TCP may split or join frames: with length 10 and 9 bytes buffered, the bytes stay until
        // a later readyRead brings the total to 14.
        if (m_buffer.size() < 4 + length)
            return;
        m_received.append(m_buffer.mid(4, length));
        m_buffer.remove(0, 4 + length);
        emit frameReceived();
    }
}
