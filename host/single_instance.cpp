#include "single_instance.h"

#include "host_log.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <sys/stat.h>
#include <unistd.h>

namespace kiosk::host {

namespace {

// A constant of the host, not read from anywhere at run time.
constexpr char bundleId[] = "com.velbrook.kiosk2";

// What a later launch sends to the running kiosk.
QByteArray showWindowRequest() {
    return QByteArray(bundleId) + ".showWindow\n";
}

constexpr int connectTimeoutMs = 2000;
constexpr int claimLockTimeoutMs = 5000;

// Only this user may reach the socket: it must be a socket, ours, and closed to group and others.
bool isPrivateSocket(const QString& path) {
    struct stat status {};
    if (lstat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    return S_ISSOCK(status.st_mode) && status.st_uid == geteuid() && (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

} // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
}

QString SingleInstance::serverPath() {
    // The runtime folder is the user's own (Qt makes one with mode 0700 when the session has
    // none), so no other user can take the name first; the user id in the name keeps users
    // apart even where the folder is shared.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QLatin1Char('/') + QLatin1String(bundleId) + QLatin1Char('.') + QString::number(geteuid());
}

SingleInstance::Claim SingleInstance::claim() {
    const QString path = serverPath();
    // Two launches at the same moment would both find no kiosk and both listen, the later one
    // replacing the earlier one's socket; the lock makes the check and the listen one step.
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(claimLockTimeoutMs))
        logLine(QStringLiteral("Could not lock the single-instance check; checking without the lock"));

    if (askRunningInstanceToShowWindow(path))
        return Claim::anotherIsRunning;
    listen(path);
    return Claim::thisIsTheInstance;
}

bool SingleInstance::askRunningInstanceToShowWindow(const QString& path) {
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(connectTimeoutMs))
        return false;
    socket.write(showWindowRequest());
    // Whether it arrives or not, the running kiosk has the user's session and this one quits.
    socket.waitForBytesWritten(connectTimeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(connectTimeoutMs);
    return true;
}

void SingleInstance::listen(const QString& path) {
    // Nothing accepted the connection: whatever is left at the path is a crashed kiosk's socket.
    if (QFile::exists(path))
        QLocalServer::removeServer(path);
    // Without the socket the kiosk still runs; a second launch then simply starts another one.
    if (!m_server.listen(path)) {
        logLine(QStringLiteral("Running without the single-instance check: ") + m_server.errorString());
    } else if (!isPrivateSocket(path)) {
        m_server.close();
        logLine(QStringLiteral("Running without the single-instance check: ") + path +
                QStringLiteral(" is open to other users"));
    }
}

void SingleInstance::acceptConnections() {
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                // A request is one short line; anything longer is not one of ours.
                if (socket->bytesAvailable() > showWindowRequest().size())
                    socket->abort();
                return;
            }
            if (socket->readLine(showWindowRequest().size() + 1) == showWindowRequest())
                emit showWindowRequested();
            socket->disconnectFromServer();
        });
    }
}

} // namespace kiosk::host
