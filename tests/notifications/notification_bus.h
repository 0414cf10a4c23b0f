#pragma once

#include <QDBusConnection>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace kiosk::test {

// A private D-Bus session bus on which nothing is started on demand, an X server for the
// notification daemon, and dunst as that daemon while a test wants one. All of it ends with
// the object.
class NotificationBus {
public:
    // The first of the programs the bus needs (dbus-daemon, Xvfb, dunst, dunstctl) that is not
    // installed; empty when all are.
    static QString missingProgram();

    NotificationBus();
    ~NotificationBus();
    NotificationBus(const NotificationBus&) = delete;
    NotificationBus& operator=(const NotificationBus&) = delete;

    // Starts the bus and the X server; the text says what failed, empty when all runs.
    QString start();

    // A connection of its own to the bus, closed when the bus ends.
    QDBusConnection connect();

    // Starts dunst and waits until it serves the notification interface.
    bool startDunst();
    void stopDunst();

    // dunstctl's standard output for these arguments, against this bus.
    QByteArray dunstctl(const QStringList& arguments) const;
    // The popups dunst shows now.
    int displayedCount() const;
    // The latest notification in dunst's history (closed ones), keys as dunstctl names them.
    QJsonObject latestClosed() const;

private:
    using Process = std::unique_ptr<QProcess, void (*)(QProcess*)>;
    static Process launch(const QString& program, const QStringList& arguments,
                          const QProcessEnvironment& environment);
    QProcessEnvironment environment() const;

    QTemporaryDir m_dir;
    QString m_address;
    QString m_display;
    QStringList m_connectionNames;
    Process m_bus;
    Process m_xserver;
    Process m_dunst;
};

} // namespace kiosk::test
