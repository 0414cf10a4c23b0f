#pragma once

// One orbid-sim process for a test, with its ports and its control connection; quits it when
// destroyed.
//
//   SimProcess sim({"--catalogue", catalogueFile});
//   QVERIFY(sim.started());
//   QCOMPARE(sim.command("lock on"), "ok");

#include <QProcess>
#include <QStringList>
#include <QTcpSocket>

namespace kiosk::test {

class SimProcess {
public:
    // Starts the built simulator (KIOSK_BIN_DIR) on free ports with a control port.
    explicit SimProcess(const QStringList& extraArguments = {});
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    bool started() const;
    // Sends one control command and returns its answer line ("ok" or "error: ...").
    QString command(const QString& line);
    // Everything the simulator has logged so far.
    QString output();

    quint16 kioskPort = 0;
    quint16 httpsPort = 0; // 0 without the HTTPS interface

private:
    QProcess m_process;
    QTcpSocket m_control;
    QString m_output;
};

} // namespace kiosk::test
