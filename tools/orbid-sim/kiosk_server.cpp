/*
 * Plays the daemon's end of the kiosk link: it turns frames from kiosk sockets into calls on
 * DeviceSimulator and sends the results back. Each normal connection has an entry in m_connections
 * with its own FrameReader, removed when the socket disconnects. State changes arrive as signals;
 * the state is encoded into m_stateFrame, which goes to the open connections and also greets new
 * ones. Fileset requests get no reply of their own, and their effect reaches kiosks as later state
 * frames. The peer mode and the flap timer imitate misbehaving peers and unstable links.
 */
#include "kiosk_server.h"

#include "sim_log.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>

namespace orbidsim {
namespace {

// A message of the daemon link as one frame: its type and, under the type's name, its body.
QByteArray messageFrame(const QString& type, const QJsonObject& body) {
    // For type "security" this gives {"msgType": "security", "security": {...}}, the same shape
    // that handleMessage() takes apart.
    return encodeFrame(QJsonObject{{"msgType", type}, {type, body}});
}

} // namespace

KioskServer::KioskServer(DeviceSimulator& device, ClientIdentity identity, QObject* parent)
    : QObject(parent), m_device(device), m_identity(std::move(identity)) {
    // Encoded before listening can start, so the first kiosk is not greeted with an empty frame.
    encodeState();
    // The order matters: resendState() writes the cached bytes, so without encoding first it would
    // repeat the old state.
    connect(&m_device, &DeviceSimulator::stateChanged, this, [this] {
        encodeState();
        resendState();
    });
    // The empty body only says that something changed; a kiosk fetches the list with
    // getUserNotificationsReq.
    connect(&m_device, &DeviceSimulator::notificationsChanged, this,
            [this] { broadcast(QStringLiteral("newUserNotifications"), QJsonObject()); });
    // Single shot, because each timeout calls setFlapInterval() again to draw a new delay from the
    // same bounds.
    m_flapTimer.setSingleShot(true);
    connect(&m_flapTimer, &QTimer::timeout, this, [this] {
        logLine(QStringLiteral("sim: flap dropped %1").arg(dropConnections()));
        setFlapInterval(m_flapMinMs, m_flapMaxMs);
    });
}

bool KioskServer::listen(quint16 port, QString* error) {
    m_port = port;
    return setListening(true, error);
}

bool KioskServer::setListening(bool listening, QString* error) {
    // Destroying the old servers frees the port before it is bound again. Open connections survive
    // this because acceptConnections() has taken them over from their server.
    m_servers.clear();
    if (!listening)
        return true;
    // Only the loopback addresses: the daemon's kiosk port is never reachable from the network.
    auto ipv4 = std::make_unique<QTcpServer>();
    // IPv4 is required: on failure nothing is left listening, and error has to point to a string.
    if (!ipv4->listen(QHostAddress::LocalHost, m_port)) {
        *error = QStringLiteral("cannot listen on 127.0.0.1:%1: %2").arg(m_port).arg(ipv4->errorString());
        return false;
    }
    // With port 0 the system picks a number. Storing it makes the IPv6 server and later resumes
    // use the same one.
    m_port = ipv4->serverPort();
    m_servers.push_back(std::move(ipv4));
    auto ipv6 = std::make_unique<QTcpServer>();
    // IPv6 is optional, so a host without ::1 still gets a working IPv4 port.
    if (ipv6->listen(QHostAddress::LocalHostIPv6, m_port))
        m_servers.push_back(std::move(ipv6));
    for (const auto& server : m_servers) {
        QTcpServer* raw = server.get();
        connect(raw, &QTcpServer::newConnection, this, [this, raw] { acceptConnections(raw); });
    }
    return true;
}

void KioskServer::acceptConnections(QTcpServer* server) {
    // One newConnection signal may stand for several waiting sockets, so the queue is emptied each
    // time.
    while (QTcpSocket* socket = server->nextPendingConnection()) {
        // A pending socket starts as a child of its server and would be deleted with it when
        // setListening() clears the list.
        socket->setParent(this);
        if (m_peerMode == PeerMode::acceptClose) {
            logLine(QStringLiteral("sim: kiosk connection from port %1 closed at once").arg(socket->peerPort()));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Such a socket never enters m_connections: it gets no state, its input is not read, and
        // dropConnections() does not count it.
        if (m_peerMode == PeerMode::badHeader) {
            logLine(QStringLiteral("sim: kiosk connection from port %1 sent a bad header").arg(socket->peerPort()));
            // Closed by the kiosk, or here if it does not (a peer that ignores the header and waits).
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            // The socket is the timer's context, so the shot is cancelled if the socket is deleted
            // within the 10 s.
            QTimer::singleShot(10'000, socket, [socket] { socket->abort(); });
            // Read as a signed 32-bit length, these four bytes are -1.
            socket->write(QByteArray::fromHex("ffffffff"));
            continue;
        }
        m_connections.emplace(socket, FrameReader());
        logLine(QStringLiteral("sim: kiosk connected from port %1").arg(socket->peerPort()));
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // abort() can emit disconnected before it returns, so this entry may vanish in the middle
        // of a caller's work. The socket is itself the sender, hence deleteLater() and not delete.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_connections.erase(socket);
            socket->deleteLater();
            logLine(QStringLiteral("sim: kiosk disconnected"));
        });
        // The state goes out before the identity.
        socket->write(m_stateFrame);
        send(socket, QStringLiteral("security"),
             QJsonObject{{"certificate", m_identity.certificatePem},
                         {"privateKey", m_identity.privateKeyPem}});
    }
}

int KioskServer::dropConnections() {
    // Copy first: closing emits disconnected, which edits the map.
    std::vector<QTcpSocket*> sockets;
    for (const auto& [socket, reader] : m_connections)
        sockets.push_back(socket);
    for (QTcpSocket* socket : sockets)
        socket->abort();
    // Counted from the copy, since the disconnected handlers have already emptied the map.
    return int(sockets.size());
}

void KioskServer::setFlapInterval(int minMs, int maxMs) {
    m_flapMinMs = minMs;
    m_flapMaxMs = maxMs;
    // bounded() excludes its upper limit, hence the + 1: 1000 and 3000 give 1000 + (0 to 2000), so
    // both ends can occur. maxMs must not be below minMs.
    if (minMs > 0)
        m_flapTimer.start(minMs + int(QRandomGenerator::global()->bounded(maxMs - minMs + 1)));
    else
        m_flapTimer.stop();
}

void KioskServer::encodeState() {
    m_stateFrame = messageFrame(QStringLiteral("controllerState"), m_device.controllerState());
}

void KioskServer::resendState() {
    for (const auto& [socket, reader] : m_connections)
        socket->write(m_stateFrame);
}

void KioskServer::readFrom(QTcpSocket* socket) {
    // Without an entry there is no reader to feed, so a late signal for a removed connection is
    // ignored.
    const auto connection = m_connections.find(socket);
    if (connection == m_connections.end())
        return;
    FrameReader& reader = connection->second;
    const QList<QJsonObject> messages = reader.feed(socket->readAll());
    for (const QJsonObject& message : messages) {
        handleMessage(socket, message);
        // If the connection ended while the message was handled, its reader was erased with it,
        // and the reference must not be used again.
        if (!m_connections.contains(socket))
            return;
    }
    // Checked last, so messages completed ahead of the malformed frame are still carried out.
    if (reader.failed()) {
        logLine(QStringLiteral("kiosk: invalid frame (%1), closing the connection").arg(reader.error()));
        socket->abort();
    }
}

void KioskServer::handleMessage(QTcpSocket* socket, const QJsonObject& message) {
    const QString type = message["msgType"].toString();
    // A missing or mistyped body becomes an empty object, and its fields then read as 0 or empty
    // text.
    const QJsonObject body = message[type].toObject();
    if (type == QLatin1String("installReq")) {
        handleFilesetRequest(FilesetAction::install, type, body);
    } else if (type == QLatin1String("uninstallReq")) {
        handleFilesetRequest(FilesetAction::uninstall, type, body);
    } else if (type == QLatin1String("reinstallReq")) {
        handleFilesetRequest(FilesetAction::reinstall, type, body);
    } else if (type == QLatin1String("clientStatusReq")) {
        const int requestId = body["requestId"].toInt();
        logLine(QStringLiteral("kiosk: clientStatusReq requestId=%1").arg(requestId));
        // The status travels as JSON text inside a string field, not as a nested object. The
        // requestId is echoed so the kiosk can match the answer to its request.
        const QByteArray status = QJsonDocument(m_device.clientStatus()).toJson(QJsonDocument::Compact);
        send(socket, QStringLiteral("clientStatusResp"),
             QJsonObject{{"requestId", requestId}, {"clientStatusJson", QString::fromUtf8(status)}});
    } else if (type == QLatin1String("getUserNotificationsReq")) {
        const int requestId = body["requestId"].toInt();
        logLine(QStringLiteral("kiosk: getUserNotificationsReq requestId=%1 username=%2")
                    .arg(requestId)
                    .arg(body["username"].toString()));
        send(socket, QStringLiteral("getUserNotificationsResp"),
             QJsonObject{{"notifications", m_device.userNotifications()}, {"requestId", requestId}});
    } else if (type == QLatin1String("ackUserNotificationReq")) {
        // Read as 64 bits, since notification ids may exceed the range of int. A refused
        // acknowledgement is only logged, and the kiosk gets no answer.
        const qint64 messageId = body["messageId"].toInteger();
        const QString problem = m_device.acknowledgeNotification(messageId);
        logLine(QStringLiteral("kiosk: ackUserNotificationReq messageId=%1 username=%2%3")
                    .arg(messageId)
                    .arg(body["username"].toString(),
                         problem.isEmpty() ? QString() : QStringLiteral(" (") + problem + ')'));
    } else if (type == QLatin1String("verifyReq")) {
        logLine(QStringLiteral("kiosk: verifyReq"));
    } else {
        logLine(QStringLiteral("kiosk: unexpected message type \"%1\", ignored").arg(type));
    }
}

void KioskServer::handleFilesetRequest(FilesetAction action, const QString& type, const QJsonObject& body) {
    const QJsonArray filesets = body["filesets"].toArray();
    QStringList ids;
    // A missing or non-integer id becomes -1, here and in the loop below, so the log shows the
    // value that is passed on.
    for (const QJsonValue& fileset : filesets)
        ids.append(QString::number(fileset["filesetRevisionId"].toInt(-1)));
    logLine(QStringLiteral("kiosk: %1 filesets=%2").arg(type, ids.join(',')));
    // Filesets are started one by one, and a refusal does not stop the rest: if the first of two
    // is refused, the second is still tried.
    for (const QJsonValue& fileset : filesets) {
        const QString problem = m_device.startAction(action, fileset["filesetRevisionId"].toInt(-1));
        if (!problem.isEmpty())
            logLine(QStringLiteral("sim: %1 ignored: %2").arg(type, problem));
    }
}

void KioskServer::send(QTcpSocket* socket, const QString& type, const QJsonObject& body) {
    // Header and payload in one write, so frames queued in the socket never interleave.
    socket->write(messageFrame(type, body));
}

// Encodes the frame anew for each connection, unlike resendState(), which reuses the cached one.
void KioskServer::broadcast(const QString& type, const QJsonObject& body) {
    for (const auto& [socket, reader] : m_connections)
        send(socket, type, body);
}

} // namespace orbidsim
