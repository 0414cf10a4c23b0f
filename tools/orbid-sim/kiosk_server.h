// The daemon's kiosk port: accepts kiosk connections on the loopback interface, sends the controller
// state and the client identity, and answers the kiosk's requests.
#pragma once

#include "device_simulator.h"
#include "frame_reader.h"

#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <map>
#include <memory>
#include <vector>

namespace orbidsim {

struct ClientIdentity {
    QString certificatePem;
    QString privateKeyPem;
};

// How the kiosk port treats a new connection.
enum class PeerMode {
    normal,      // sends the state and the identity, answers requests
    acceptClose, // closes it at once, without a byte
    badHeader,   // sends a frame header with a negative length, then nothing
};

class KioskServer : public QObject {
    Q_OBJECT

public:
    KioskServer(DeviceSimulator& device, ClientIdentity identity, QObject* parent = nullptr);

    // Listens on 127.0.0.1 (and ::1 where available); port 0 picks a free port, kept for later resumes.
    bool listen(quint16 port, QString* error);
    quint16 port() const { return m_port; }
    // Stops accepting connections (new ones are refused) or resumes; open connections stay.
    bool setListening(bool listening, QString* error);
    // Closes every kiosk connection; answers how many there were.
    int dropConnections();
    // Drops every connection after an interval drawn anew each time from minMs to maxMs; 0 stops it.
    void setFlapInterval(int minMs, int maxMs);
    void setPeerMode(PeerMode mode) { m_peerMode = mode; }
    // Sends the current state to every kiosk connection.
    void resendState();

private:
    // A real daemon has its state at hand when a kiosk connects: the frame is encoded once per
    // change (10 MB of JSON at 10,000 filesets), not once per connection.
    void encodeState();
    void acceptConnections(QTcpServer* server);
    void readFrom(QTcpSocket* socket);
    void handleMessage(QTcpSocket* socket, const QJsonObject& message);
    void handleFilesetRequest(FilesetAction action, const QString& type, const QJsonObject& body);
    void send(QTcpSocket* socket, const QString& type, const QJsonObject& body);
    void broadcast(const QString& type, const QJsonObject& body);

    DeviceSimulator& m_device;
    ClientIdentity m_identity;
    QByteArray m_stateFrame;
    std::vector<std::unique_ptr<QTcpServer>> m_servers;
    std::map<QTcpSocket*, FrameReader> m_connections;
    QTimer m_flapTimer;
    int m_flapMinMs = 0;
    int m_flapMaxMs = 0;
    PeerMode m_peerMode = PeerMode::normal;
    quint16 m_port = 0;
};

} // namespace orbidsim
