// Simulates the orbid daemon's kiosk port for the demo, the tests and the benchmarks.
#include "catalogue.h"
#include "catalogue_generator.h"
#include "control_interface.h"
#include "device_simulator.h"
#include "icon_server.h"
#include "kiosk_server.h"
#include "management_server.h"
#include "sim_log.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <cstdio>
#include <memory>

namespace {

// Returns the exit code as well as printing, so that main() can leave with one statement.
int fail(const QString& message) {
    std::fprintf(stderr, "orbid-sim: %s\n", qPrintable(message));
    return 1;
}

// The range is checked before the cast, because 65536 would otherwise wrap to 0 and mean any free
// port. An option without a value gives an empty text, which is not a number and so yields
// nullopt.
std::optional<quint16> portValue(const QCommandLineParser& parser, const QCommandLineOption& option) {
    bool isNumber = false;
    const uint port = parser.value(option).toUInt(&isNumber);
    return isNumber && port <= 65535 ? std::optional<quint16>(quint16(port)) : std::nullopt;
}

// An empty path is not an error: it yields an empty text, so the simulator can run without a
// certificate or key. Only a file that cannot be opened yields nullopt, and then *error is set.
std::optional<QString> readPem(const QString& path, QString* error) {
    if (path.isEmpty())
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return QString::fromUtf8(file.readAll());
}

int writeGeneratedCatalogue(const orbidsim::GeneratorOptions& options, const QString& outputPath) {
    const QByteArray text =
        QJsonDocument(orbidsim::generateCatalogue(options)).toJson(QJsonDocument::Compact);
    if (outputPath.isEmpty()) {
        // Writes the exact bytes with no newline or log text added, so the output can be
        // redirected straight into a catalogue file.
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        return 0;
    }
    QFile file(outputPath);
    // write() returns the number of bytes accepted or -1, so comparing it with the size catches a
    // partial write as well as an error.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        return fail(QStringLiteral("cannot write %1: %2").arg(outputPath, file.errorString()));
    return 0;
}

} // namespace

// The servers are local objects that must live until the event loop ends. Those created later
// refer to the device and to each other, and C++ destroys locals in reverse order, so keep each
// declared after what it uses.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Simulates the orbid daemon for the Velbrook Kiosk."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Kiosk port (0: any free port)."),
                                        QStringLiteral("port"), QStringLiteral("20020"));
    // This option has no default, unlike the other ports: whether it was given decides if a
    // control port is opened at all.
    const QCommandLineOption controlPortOption(
        QStringLiteral("control-port"), QStringLiteral("Control port on 127.0.0.1 (0: any free port)."),
        QStringLiteral("port"));
    const QCommandLineOption httpPortOption(QStringLiteral("http-port"),
                                            QStringLiteral("Port of the icon web server (0: any free port)."),
                                            QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption catalogueOption(QStringLiteral("catalogue"), QStringLiteral("Catalogue file."),
                                             QStringLiteral("file"),
                                             QStringLiteral(ORBID_SIM_DEMO_CATALOGUE));
    const QCommandLineOption durationOption(QStringLiteral("action-duration-ms"),
                                            QStringLiteral("Duration of an install, uninstall or reinstall."),
                                            QStringLiteral("ms"), QStringLiteral("4000"));
    const QCommandLineOption certificateOption(QStringLiteral("client-cert"),
                                               QStringLiteral("PEM client certificate handed to the kiosk."),
                                               QStringLiteral("file"));
    const QCommandLineOption keyOption(QStringLiteral("client-key"),
                                       QStringLiteral("PEM private key handed to the kiosk."),
                                       QStringLiteral("file"));
    const QCommandLineOption httpsPortOption(
        QStringLiteral("https-port"),
        QStringLiteral("Port of the management server's HTTPS interface (0: any free port)."),
        QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption serverCertificateOption(
        QStringLiteral("server-cert"), QStringLiteral("PEM certificate of the HTTPS interface (enables it)."),
        QStringLiteral("file"));
    const QCommandLineOption serverKeyOption(QStringLiteral("server-key"),
                                             QStringLiteral("PEM private key of the HTTPS interface."),
                                             QStringLiteral("file"));
    const QCommandLineOption clientCaOption(
        QStringLiteral("client-ca"),
        QStringLiteral("PEM CA certificate that client certificates must chain to."), QStringLiteral("file"));
    const QCommandLineOption generateOption(
        QStringLiteral("generate"), QStringLiteral("Write a generated catalogue of N filesets and exit."),
        QStringLiteral("N"));
    const QCommandLineOption noIconsOption(QStringLiteral("no-icons"),
                                           QStringLiteral("Generate the catalogue without icons."));
    const QCommandLineOption iconBytesOption(
        QStringLiteral("icon-bytes"), QStringLiteral("Approximate Base64 length of each generated icon."),
        QStringLiteral("bytes"), QStringLiteral("10240"));
    const QCommandLineOption outputOption(
        QStringLiteral("output"), QStringLiteral("File for the generated catalogue (default: stdout)."),
        QStringLiteral("file"));
    parser.addOptions({portOption, controlPortOption, httpPortOption, catalogueOption, durationOption,
                       certificateOption, keyOption, httpsPortOption, serverCertificateOption,
                       serverKeyOption, clientCaOption, generateOption, noIconsOption, iconBytesOption,
                       outputOption});
    // Handles --help and unknown options itself by printing a text and ending the program, so the
    // code below sees only options declared above.
    parser.process(app);

    // Generating returns before the ports, certificates and catalogue are looked at, so those
    // options have no effect here and no server is started.
    if (parser.isSet(generateOption)) {
        bool countValid = false, bytesValid = false;
        orbidsim::GeneratorOptions options;
        options.filesetCount = parser.value(generateOption).toInt(&countValid);
        options.withIcons = !parser.isSet(noIconsOption);
        options.iconBytes = parser.value(iconBytesOption).toInt(&bytesValid);
        // toInt() gives 0 for text that is not a number, so the flags are needed to tell "abc"
        // from a real 0, which is allowed.
        if (!countValid || options.filesetCount < 0 || !bytesValid || options.iconBytes < 0)
            return fail(QStringLiteral("--generate and --icon-bytes take a non-negative number"));
        return writeGeneratedCatalogue(options, parser.value(outputOption));
    }

    const std::optional<quint16> kioskPort = portValue(parser, portOption);
    const std::optional<quint16> httpPort = portValue(parser, httpPortOption);
    const std::optional<quint16> controlPort = portValue(parser, controlPortOption);
    const std::optional<quint16> httpsPort = portValue(parser, httpsPortOption);
    bool durationValid = false;
    const int actionDurationMs = parser.value(durationOption).toInt(&durationValid);
    // A missing control port is accepted only when the option was not given. The other three have
    // numeric defaults, so nullopt there means that the user typed a bad value.
    if (!kioskPort || !httpPort || !httpsPort || (parser.isSet(controlPortOption) && !controlPort))
        return fail(QStringLiteral("ports are numbers from 0 to 65535"));
    if (!durationValid || actionDurationMs < 0)
        return fail(QStringLiteral("--action-duration-ms takes a non-negative number"));

    QString error;
    const std::optional<QString> certificate = readPem(parser.value(certificateOption), &error);
    // Both calls share one error text, so if both files fail, the message about the key replaces
    // the one about the certificate.
    const std::optional<QString> privateKey = readPem(parser.value(keyOption), &error);
    if (!certificate || !privateKey)
        return fail(error);

    const QString cataloguePath = parser.value(catalogueOption);
    // Icons are looked up beside the catalogue: /data/demo.json leads to /data/icons.
    orbidsim::IconServer iconServer(QFileInfo(cataloguePath).absolutePath() + QStringLiteral("/icons"));
    // The icon server has to listen before the catalogue is loaded, since port 0 becomes a real
    // number only here and load() takes the base URL built from it.
    if (!iconServer.listen(*httpPort, &error))
        return fail(error);
    std::optional<orbidsim::Catalogue> catalogue =
        orbidsim::Catalogue::load(cataloguePath, iconServer.baseUrl(), &error);
    if (!catalogue)
        return fail(error);

    // Copied out now because the next line moves the catalogue into the device.
    const QJsonObject managementContent = catalogue->managementServer;
    orbidsim::DeviceSimulator device(std::move(*catalogue), actionDurationMs);

    std::unique_ptr<orbidsim::ManagementServer> managementServer;
    const orbidsim::ServerTlsFiles tlsFiles{parser.value(serverCertificateOption),
                                            parser.value(serverKeyOption), parser.value(clientCaOption)};
    // Any one of the three files asks for HTTPS, and then all three are required. Giving
    // --https-port alone starts nothing.
    if (!tlsFiles.certificate.isEmpty() || !tlsFiles.privateKey.isEmpty() || !tlsFiles.clientCa.isEmpty()) {
        if (tlsFiles.certificate.isEmpty() || tlsFiles.privateKey.isEmpty() || tlsFiles.clientCa.isEmpty())
            return fail(QStringLiteral("--server-cert, --server-key and --client-ca go together"));
        // The callback reads the id from the device's current state on each call, so it follows
        // later changes. It holds a reference, so the device must outlive this server.
        managementServer = std::make_unique<orbidsim::ManagementServer>(
            managementContent, [&device] { return device.controllerState()["deviceId"].toString(); });
        if (!managementServer->listen(*httpsPort, tlsFiles, &error))
            return fail(error);
        // The kiosk takes the server's port from the controller state.
        QJsonObject inventorySettings = device.controllerState()["inventorySettings"].toObject();
        inventorySettings["serverSslPort"] = managementServer->port();
        // controllerState() returns a copy, so the edited object has to be written back. Starting
        // from the existing settings keeps their other values.
        device.setStateValue(QStringLiteral("inventorySettings"), inventorySettings);
    }

    // Created after the HTTPS port was stored, so the first state sent to a kiosk already contains
    // it. A certificate or key that was not given is passed on as an empty text.
    orbidsim::KioskServer kioskServer(device, {*certificate, *privateKey});
    if (!kioskServer.listen(*kioskPort, &error))
        return fail(error);
    // The last argument is null when HTTPS is off; ownership stays with the unique_ptr here.
    orbidsim::ControlInterface control(device, kioskServer, managementServer.get());
    if (parser.isSet(controlPortOption) && !control.listen(*controlPort, &error))
        return fail(error);
    // Called whether or not a control port was opened.
    control.readStandardInput();

    // The key itself is a secret of the simulated device: only say whether one is handed over.
    orbidsim::logLine(QStringLiteral("sim: catalogue %1, client certificate %2, private key %3")
                          .arg(cataloguePath, certificate->isEmpty() ? "none" : "given",
                               privateKey->isEmpty() ? "none" : "given"));
    // Logged once the requested listeners are up and with the real port numbers, so a program that
    // started the simulator with port 0 can wait for this line and read the ports from it.
    orbidsim::logLine(QStringLiteral("orbid-sim: listening kiosk=%1 control=%2 http=%3 https=%4")
                          .arg(kioskServer.port())
                          .arg(parser.isSet(controlPortOption) ? QString::number(control.port()) : "none")
                          .arg(iconServer.port())
                          .arg(managementServer ? QString::number(managementServer->port()) : "none"));
    // Sockets and timers are served only inside this loop; a connection made since listen() waits
    // in the system's queue until it runs.
    return QCoreApplication::exec();
}
