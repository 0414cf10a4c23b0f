#include "main_desktop.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Velbrook Kiosk"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("velbrook.com"));
    // Runs until the verification run or the window start-up has been started; the event loop
    // below carries everything after its first wait.
    kiosk::appMain(QCoreApplication::arguments(), nullptr);
    return QCoreApplication::exec();
}
