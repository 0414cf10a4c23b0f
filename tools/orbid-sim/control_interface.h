// Line commands that script the simulator, read from standard input and from a local control port.
#pragma once

#include "device_simulator.h"
#include "kiosk_server.h"
#include "management_server.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTcpServer>
#include <memory>

namespace orbidsim {

class ControlInterface : public QObject {
    Q_OBJECT

public:
    // Without a management server, "web" commands answer an error.
    ControlInterface(DeviceSimulator& device, KioskServer& kioskServer, ManagementServer* managementServer,
                     QObject* parent = nullptr);

    // Runs one command line; the answer is "ok" or "error: " and the reason.
    QString execute(const QString& line);
    // Accepts control connections on 127.0.0.1 only; port 0 picks a free port.
    bool listen(quint16 port, QString* error);
    quint16 port() const { return m_server.serverPort(); }
    void readStandardInput();

private:
    QString executeNotify(const QString& arguments);

    DeviceSimulator& m_device;
    KioskServer& m_kioskServer;
    ManagementServer* m_managementServer;
    QTcpServer m_server;
    std::unique_ptr<QSocketNotifier> m_stdinNotifier;
    QByteArray m_stdinBuffer;
};

} // namespace orbidsim
