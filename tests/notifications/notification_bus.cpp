/*
 * Runs dbus-daemon, Xvfb and dunst as child processes, so that tests post notifications on a
 * private bus and not on the desktop's own. start() brings up the bus and then the X server, and
 * keeps the address and the display that each one prints. environment() passes these two on to
 * dunst and dunstctl, so start() has to succeed before the daemon, a connection or a query can
 * work. dunst can then be stopped and started again on the same bus.
 */
#include "notification_bus.h"

#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTest>

namespace kiosk::test {

namespace {

const QString kNotificationService = QStringLiteral("org.freedesktop.Notifications");

// Deleter of the process handles. It asks for a normal exit first and kills after three seconds,
// so resetting a handle can block for a while. unique_ptr calls no deleter for an empty handle,
// which is why the pointer is not checked.
void endProcess(QProcess* process) {
    if (process->state() != QProcess::NotRunning) {
        process->terminate();
        if (!process->waitForFinished(3000)) {
            process->kill();
            process->waitForFinished(3000);
        }
    }
    delete process;
}

// The first line the process prints, as the bus and the X server announce themselves.
QString firstLine(QProcess& process) {
    const QDeadlineTimer deadline(10000);
    // A wake-up may bring only part of a line, hence the loop. A buffered line is looked for
    // first, so it still counts when the process has already ended. A process that never started
    // leaves the loop at once, and the empty result tells start() of the failure.
    while (!process.canReadLine() && !deadline.hasExpired() && process.state() == QProcess::Running)
        process.waitForReadyRead(int(deadline.remainingTime()));
    return QString::fromUtf8(process.readLine()).trimmed();
}

bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

QString NotificationBus::missingProgram() {
    for (const char* program : {"dbus-daemon", "Xvfb", "dunst", "dunstctl"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            return QString::fromLatin1(program);
    return {};
}

NotificationBus::NotificationBus()
    : m_bus(nullptr, endProcess), m_xserver(nullptr, endProcess), m_dunst(nullptr, endProcess) {}

NotificationBus::~NotificationBus() {
    // dunst is a client of both the bus and the X server, so it ends before them. The connections
    // are closed by name while the bus still runs; Qt would otherwise keep them registered after
    // this object is gone.
    m_dunst.reset();
    for (const QString& name : m_connectionNames)
        QDBusConnection::disconnectFromBus(name);
    m_xserver.reset();
    m_bus.reset();
}

NotificationBus::Process NotificationBus::launch(const QString& program, const QStringList& arguments,
                                                 const QProcessEnvironment& environment) {
    Process process(new QProcess, endProcess);
    process->setProcessEnvironment(environment);
    // Standard output has to carry nothing but the announced line for firstLine(), while standard
    // error stays apart for the failure texts in start().
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->start(program, arguments);
    // A failed start is not reported here. It shows later, as an empty first line in start() or as
    // a service name that never appears in startDunst().
    process->waitForStarted(5000);
    return process;
}

QString NotificationBus::start() {
    if (!m_dir.isValid())
        return QStringLiteral("no temporary folder");
    // No service folders: a name that nobody owns stays unowned, as on a desktop without a
    // notification daemon.
    const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
    // With unix:dir the daemon creates a socket under a name of its own choice in the temporary
    // folder, so the address is known only once it is printed. The policy lets any client own any
    // name, which dunst needs to claim the notification service.
    const QByteArray busConfig =
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig><type>session</type><listen>unix:dir=" +
        m_dir.path().toUtf8() +
        "</listen><auth>EXTERNAL</auth>"
        "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
        "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
    if (!writeFile(config, busConfig))
        return QStringLiteral("cannot write the bus configuration");
    // Without --nofork the daemon could detach from the process held here, and endProcess() would
    // no longer reach it.
    m_bus = launch(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + config, QStringLiteral("--print-address"),
                    QStringLiteral("--nofork")},
                   QProcessEnvironment::systemEnvironment());
    m_address = firstLine(*m_bus);
    if (m_address.isEmpty())
        return QStringLiteral("dbus-daemon gave no address: ") +
               QString::fromUtf8(m_bus->readAllStandardError());

    // dunst draws its popups on X; a virtual server of our own keeps the test off any real display.
    m_xserver = launch(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp")},
                       QProcessEnvironment::systemEnvironment());
    const QString display = firstLine(*m_xserver);
    if (display.isEmpty())
        return QStringLiteral("Xvfb gave no display: ") +
               QString::fromUtf8(m_xserver->readAllStandardError());
    // With -displayfd Xvfb picks a free display itself and prints the bare number, so a line "5"
    // becomes the display ":5".
    m_display = QLatin1Char(':') + display;

    // Markup on, so that the body goes through the way that needs care; every notification a
    // popup of its own, so that a second popup for one id shows; no timeout, so that no popup
    // closes by itself on a slow machine.
    if (!writeFile(m_dir.filePath(QStringLiteral("dunstrc")),
                   "[global]\n    markup = full\n    stack_duplicates = false\n"
                   "[urgency_normal]\n    timeout = 0\n"))
        return QStringLiteral("cannot write the dunst configuration");
    return {};
}

QProcessEnvironment NotificationBus::environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    // With this variable left in place, dunst could open its popups on the Wayland desktop of
    // whoever runs the tests.
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}

QDBusConnection NotificationBus::connect() {
    // connectToBus() returns the existing connection when a name is already in use. The list only
    // grows while the object lives, so its size gives a fresh name each time: notification-test-0,
    // then notification-test-1.
    const QString name = QStringLiteral("notification-test-%1").arg(m_connectionNames.size());
    m_connectionNames += name;
    return QDBusConnection::connectToBus(m_address, name);
}

bool NotificationBus::startDunst() {
    m_dunst = launch(QStringLiteral("dunst"),
                     {QStringLiteral("-config"), m_dir.filePath(QStringLiteral("dunstrc"))}, environment());
    // A running process does not yet own the service name, and a call made too early would find no
    // service. The probe therefore asks the bus until the name is registered, for ten seconds at
    // most, and closes again so that its fixed name is free for the next start.
    QDBusConnection probe =
        QDBusConnection::connectToBus(m_address, QStringLiteral("notification-test-probe"));
    const bool serving = QTest::qWaitFor(
        [&] { return probe.interface()->isServiceRegistered(kNotificationService).value(); }, 10000);
    QDBusConnection::disconnectFromBus(QStringLiteral("notification-test-probe"));
    return serving;
}

void NotificationBus::stopDunst() {
    m_dunst.reset();
}

QByteArray NotificationBus::dunstctl(const QStringList& arguments) const {
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(QStringLiteral("dunstctl"), arguments);
    // This blocks without running the event loop, so bus signals that the command causes reach
    // objects of this thread only when the test waits afterwards.
    process.waitForFinished(10000);
    return process.readAllStandardOutput();
}

int NotificationBus::displayedCount() const {
    // Output that is not a number, or no output at all, gives 0.
    return dunstctl({QStringLiteral("count"), QStringLiteral("displayed")}).trimmed().toInt();
}

QJsonObject NotificationBus::latestClosed() const {
    const QJsonDocument history = QJsonDocument::fromJson(dunstctl({QStringLiteral("history")}));
    QJsonObject result;
    // The history is a list of lists with the latest notification in front. Each field wraps its
    // value in an object, so {"summary": {"data": "Ops"}} is flattened to {"summary": "Ops"}. With
    // an empty history at(0) yields an undefined value, and the result is an empty object.
    const QJsonObject latest =
        history.object().value(QStringLiteral("data")).toArray().at(0).toArray().at(0).toObject();
    for (auto field = latest.begin(); field != latest.end(); ++field)
        result.insert(field.key(), field.value().toObject().value(QStringLiteral("data")));
    return result;
}

} // namespace kiosk::test
