#include "host_channel.h"
#include "host_log.h"
#include "main_desktop.h"
#include "single_instance.h"

#include <QApplication>
#include <QCoreApplication>
#include <memory>
#include <vector>

using namespace kiosk::host;

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const bool verifyRun = kiosk::hasVerifySwitch(arguments);

    // A verification run is headless and must work without any display, so it gets no GUI
    // application object; the window and the tray icon need one.
    std::unique_ptr<QCoreApplication> application;
    if (verifyRun)
        application = std::make_unique<QCoreApplication>(argc, argv);
    else
        application = std::make_unique<QApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Velbrook Kiosk"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("velbrook.com"));

    SingleInstance instance;
    if (!verifyRun) {
        // Checked before the app starts, so a duplicate launch never touches the daemon or the log.
        if (instance.claim() == SingleInstance::Claim::anotherIsRunning) {
            logLine(QStringLiteral("Another instance is running, quitting"));
            return 0;
        }
    }

    HostChannel channel;
    QObject::connect(&instance, &SingleInstance::showWindowRequested, [&channel] {
        logLine(QStringLiteral("Show window requested by another launch"));
        channel.invokeAppMethod(QStringLiteral("showMainWindow"));
    });

    // Returns once the app has started its verification run or window start-up; the event loop
    // carries everything after that.
    QByteArrayList utf8Arguments;
    for (const QString& argument : QCoreApplication::arguments())
        utf8Arguments.append(argument.toUtf8());
    std::vector<const char*> argumentPointers;
    for (const QByteArray& argument : utf8Arguments)
        argumentPointers.push_back(argument.constData());
    channel.connectApp(kioskAppStart(int(argumentPointers.size()), argumentPointers.data(), channel.endpoint()));
    return QCoreApplication::exec();
}
