#include "main_desktop.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Velbrook Kiosk"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("velbrook.com"));
    kiosk::startApp(QCoreApplication::arguments());
    return QCoreApplication::exec();
}
