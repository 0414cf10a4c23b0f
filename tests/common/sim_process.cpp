/*
 * Runs the simulator as a child process and drives it through a line-based control socket. The
 * constructor blocks until the simulator prints its listening line, takes the ports from there and
 * connects the control socket; a caller checks started() before going on. From then on a command
 * is one line out and one line back, and the destructor asks for the exit in the same way.
 */
#include "common/sim_process.h"

#include <QRegularExpression>
#include <csignal>
#include <sys/prctl.h>

namespace kiosk::test {

SimProcess::SimProcess(const QStringList& extraArguments) {
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // A test or benchmark that crashes takes its simulator with it instead of leaving it running.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_process.start(qEnvironmentVariable("KIOSK_BIN_DIR") + QStringLiteral("/orbid-sim"),
                    QStringList{"--port", "0", "--control-port", "0", "--http-port", "0"} + extraArguments);
    static const QRegularExpression listening(QStringLiteral(
        "^orbid-sim: listening kiosk=(\\d+) control=(\\d+) http=(\\d+) https=(\\d+|none)$"));
    // Each wait lasts at most 10 s. Without a listening line the loop ends with no ports set,
    // which leaves started() false; the lines read on the way are kept for output().
    while (m_process.waitForReadyRead(10000) || m_process.canReadLine()) {
        while (m_process.canReadLine()) {
            const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
            m_output += line + '\n';
            if (const auto match = listening.match(line); match.hasMatch()) {
                kioskPort = match.captured(1).toUShort();
                httpsPort = match.captured(4).toUShort(); // 0 for "none"
                m_control.connectToHost(QHostAddress::LocalHost, match.captured(2).toUShort());
                m_control.waitForConnected(5000);
                return;
            }
        }
    }
}

SimProcess::~SimProcess() {
    if (m_control.state() == QAbstractSocket::ConnectedState)
        command(QStringLiteral("quit"));
    // Killing is the fallback when quit could not be sent or is not obeyed within 5 s.
    if (!m_process.waitForFinished(5000))
        m_process.kill();
}

bool SimProcess::started() const {
    return kioskPort != 0 && m_control.state() == QAbstractSocket::ConnectedState;
}

QString SimProcess::command(const QString& line) {
    m_control.write(line.toUtf8() + '\n');
    while (!m_control.canReadLine()) {
        if (!m_control.waitForReadyRead(5000))
            return QStringLiteral("(no answer)");
    }
    return QString::fromUtf8(m_control.readLine()).trimmed();
}

QString SimProcess::output() {
    m_process.waitForReadyRead(200);
    m_output += QString::fromUtf8(m_process.readAll());
    return m_output;
}

} // namespace kiosk::test
