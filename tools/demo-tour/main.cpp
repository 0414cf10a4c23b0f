// kiosk-demo-tour: the kiosk, started in this process exactly as its host starts it, taken on a
// short scripted tour whose pictures land in a folder.
//
//   VELBROOK_ORBID_PLIST=... kiosk-demo-tour --control-port P [--output DIR]
//
// Prints a line per step and the path of each picture; exits 1 with the step and the condition
// that was not met when the kiosk does not get there in time.

#include "host_channel.h"
#include "main_desktop.h"
#include "tour.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QQuickWindow>
#include <QTest>
#include <QTextStream>
#include <cstdio>

namespace {

int fail(const QString& message) {
    QTextStream(stderr) << "demo-tour: " << message << Qt::endl;
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Velbrook Kiosk"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("velbrook.com"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Takes the kiosk on a scripted tour and saves a picture of each step."));
    parser.addHelpOption();
    const QCommandLineOption controlPort(QStringLiteral("control-port"),
                                         QStringLiteral("orbid-sim's control port."), QStringLiteral("port"));
    const QCommandLineOption output(QStringLiteral("output"), QStringLiteral("Folder of the pictures."),
                                    QStringLiteral("dir"), QStringLiteral("build/demo"));
    parser.addOptions({controlPort, output});
    parser.process(application);
    bool portValid = false;
    const uint port = parser.value(controlPort).toUInt(&portValid);
    if (!portValid || port == 0 || port > 65535)
        return fail(QStringLiteral("--control-port needs orbid-sim's control port"));

    // The app starts as under its host: hidden, reading VELBROOK_ORBID_PLIST, connecting to the daemon.
    kiosk::host::HostChannel channel;
    const QByteArray program = QCoreApplication::arguments().constFirst().toUtf8();
    const char* const arguments[] = {program.constData()};
    channel.connectApp(kioskAppStart(1, arguments, channel.endpoint()));

    QQuickWindow* window = nullptr;
    if (!QTest::qWaitFor([&window] { return (window = kiosk::startedKioskWindow()) != nullptr; }, 20000))
        return fail(QStringLiteral("the kiosk's window did not start"));
    // What a second launch of the kiosk asks of the running one.
    channel.invokeAppMethod(QStringLiteral("showMainWindow"));
    if (!QTest::qWaitForWindowExposed(window, 10000))
        return fail(QStringLiteral("the kiosk's window was not shown"));

    try {
        kiosk::demo::Tour(*window, parser.value(output), quint16(port)).run();
    } catch (const kiosk::demo::TourFailure& failure) {
        return fail(QString::fromStdString(failure.what()));
    }
    QTextStream(stdout) << "demo-tour: done" << Qt::endl;
    return 0;
}
