/*
 * Makes the inputs that the benchmarks share. Each catalogue goes through a chain: generator
 * options give the JSON message, the message is decoded to a controller state, and the state is
 * fed to a session. Each of the last three steps is made on first request and kept in a
 * function-local static map, so the first call pays for the work and later ones return the same
 * object. The maps are filled without a lock, which ties these calls to one thread.
 */
#include "bench_catalogues.h"

#include "api/desktop/message_parser.h"
#include "api/desktop/orbid_protocol.h"
#include "api/desktop/orbid_server_api.h"
#include "models/fileset_catalogue.h"
#include "screens/desktop_home/desktop_home_screen_state.h"
#include "session_feed.h"
#include "services/app_configuration/mock_app_configuration_service.h"

#include <QApplication>
#include <QRegularExpression>
#include <QSurfaceFormat>
#include <map>
#include <memory>

namespace kiosk::bench {

// The benchmarks also read filesetCount from here, for items processed and for the size of the
// baseline grid's model, so a changed count carries over to them.
orbidsim::GeneratorOptions optionsFor(Catalogue catalogue) {
    switch (catalogue) {
    case Catalogue::typical:
        return {.filesetCount = 200, .withIcons = true};
    case Catalogue::large:
        return {.filesetCount = 2000, .withIcons = true};
    case Catalogue::wide:
        return {.filesetCount = 10000, .withIcons = false};
    }
    return {};
}

const QByteArray& controllerStateMessage(Catalogue catalogue) {
    static std::map<Catalogue, QByteArray> messages;
    // A std::map never moves its nodes, so the references handed out stay valid when other
    // catalogues are added. An empty array marks an entry not generated yet.
    QByteArray& message = messages[catalogue];
    if (message.isEmpty()) {
        message = orbidsim::generateControllerStateMessage(optionsFor(catalogue));
        message.reserve(message.size() + OrbidKioskMessageParser::payloadPadding);
    }
    return message;
}

const QByteArray& changedStateMessage(Catalogue catalogue, StatusChange change) {
    static std::map<std::pair<Catalogue, StatusChange>, QByteArray> messages;
    QByteArray& changed = messages[{catalogue, change}];
    if (!changed.isEmpty())
        return changed;
    // Matches only compact JSON, with no space around the colon.
    static const QRegularExpression status(QStringLiteral("\"status\":\"([A-Z_]+)\""));
    const QString text = QString::fromUtf8(controllerStateMessage(catalogue));
    QString result;
    qsizetype copied = 0;
    // Copies the text between matches and swaps each match. In {"status":"INSTALLED"} the match
    // spans 1 to 21: the brace is copied, NOT_INSTALLED is written, and copied becomes 21, leaving
    // the closing brace for the tail.
    for (const QRegularExpressionMatch& match : status.globalMatch(text)) {
        result += QStringView(text).sliced(copied, match.capturedStart() - copied);
        result += match.captured(1) == QLatin1String("INSTALLED") ? QStringLiteral("\"status\":\"NOT_INSTALLED\"")
                                                                   : QStringLiteral("\"status\":\"INSTALLED\"");
        copied = match.capturedEnd();
        if (change == StatusChange::first)
            break;
    }
    // The tail after the last replacement; with StatusChange::first this is everything behind the
    // first status.
    result += QStringView(text).sliced(copied);
    changed = result.toUtf8();
    changed.reserve(changed.size() + OrbidKioskMessageParser::payloadPadding);
    return changed;
}

const ControllerState& decodedControllerState(Catalogue catalogue) {
    static std::map<Catalogue, ControllerState> states;
    const auto found = states.find(catalogue);
    if (found != states.end())
        return found->second;
    OrbidKioskMessageParser parser;
    const QByteArray& text = controllerStateMessage(catalogue);
    const MsgWrapper message = MsgWrapper::fromJson(parser.parseMessage(qint32(text.size()), text));
    // Stored only once decoded, so a failed decode leaves no entry. The message must hold a
    // controller state, as it is dereferenced unchecked.
    return states.emplace(catalogue, *message.controllerState).first->second;
}

OrbidServerApi& handledSession(Catalogue catalogue) {
    struct Session {
        // Declared before api, whose constructor takes it.
        MockAppConfigurationService configuration;
        OrbidServerApi api{configuration};
    };
    static std::map<Catalogue, std::unique_ptr<Session>> sessions;
    auto& session = sessions[catalogue];
    if (!session) {
        ensureApplication();
        session = std::make_unique<Session>();
        // The session is connected before it is given the state.
        SessionFeed::setSocketConnected(session->api, true);
        SessionFeed::handleControllerState(session->api, decodedControllerState(catalogue));
    }
    return session->api;
}

// The environment and the default surface format are set before the application is constructed,
// because Qt picks its platform plugin then. Variables already set to a non-empty value win.
void ensureApplication() {
    if (QCoreApplication::instance())
        return;
    // The screens' benchmarks need a window (offscreen unless told, see bench_app_window.h), the
    // simulator and the test certificates.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A frame is timed to its presentation: neither a wait for the display's refresh nor the
    // platform's pause before it handles a frame request (5 ms on X11) may count towards it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_UPDATE_IDLE_TIME"))
        qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSwapInterval(0);
    QSurfaceFormat::setDefaultFormat(format);
    if (qEnvironmentVariableIsEmpty("KIOSK_BIN_DIR"))
        qputenv("KIOSK_BIN_DIR", KIOSK_BENCH_BIN_DIR);
    if (qEnvironmentVariableIsEmpty("KIOSK_SOURCE_DIR"))
        qputenv("KIOSK_SOURCE_DIR", KIOSK_BENCH_SOURCE_DIR);
    // QApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "kiosk-bench";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit Qt's own globals may already be gone, and a GUI application's
    // clean-up would touch them.
    new QApplication(argc, argv);
}

// The coroutine holds references, so api and home must outlive the task.
QCoro::Task<> reloadHome(OrbidServerApi& api, DesktopHomeScreenState& home) {
    co_await home.loadCatalogue(api, DesktopHomeScreenState::CatalogueLoad::inPlace);
}

} // namespace kiosk::bench
