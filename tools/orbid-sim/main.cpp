// Simulates the orbid daemon's kiosk port for the demo, the tests and the benchmarks.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Kiosk port to listen on."),
                                  QStringLiteral("port"), QStringLiteral("20020"));
    parser.addOption(portOption);
    parser.process(app);

    QTextStream out(stdout);
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, parser.value(portOption).toUShort())) {
        QTextStream(stderr) << "orbid-sim: cannot listen: " << server.errorString() << Qt::endl;
        return 1;
    }
    out << "orbid-sim: listening on " << server.serverPort() << Qt::endl;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            out << "orbid-sim: kiosk connected" << Qt::endl;
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    return QCoreApplication::exec();
}
