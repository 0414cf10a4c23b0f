#include "main_desktop.h"

#include "api/desktop/orbid_server_api.h"
#include "services/window/desktop_window_manager.h"
#include "desktop_window_options.h"
#include "gen_l10n/app_localizations.h"
#include "services/app_configuration/desktop/orbid_configuration_service_mac.h"
#include "services/platform/desktop_platform_service.h"
#include "services/platform/native_channel.h"
#include "services/registry/service_registry.h"
#include "themes/qml/theme_object.h"
#include "screens/qml_engine_setup.h"
#include "utils/logging/logger.h"
#include "utils/termination_signals.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <QCoro/QCoroSignal>
#include <chrono>
#include <thread>

// A statically linked QML plugin needs this reference; otherwise the linker may drop it and the
// engine would not find the module's types.
Q_IMPORT_QML_PLUGIN(Velbrook_KioskPlugin)

namespace kiosk {

namespace {

constexpr std::chrono::seconds verifyConnectTimeLimit{4};

// A failure with no kind of its own; its text form is "Exception: " + message.
class GeneralException : public KioskException {
public:
    using KioskException::KioskException;
    QString typeName() const override { return QStringLiteral("Exception"); }
};

bool hasSwitch(const QStringList& arguments, const char* longForm, const char* shortForm) {
    return arguments.contains(QLatin1String(longForm)) || arguments.contains(QLatin1String(shortForm));
}

QCoro::Task<> waitForOrbidWithTimeLimit(OrbidServerApi& api) {
    const auto deadline = api.newCancelToken();
    // The token is also the timer's context object, so once the wait is over and the token is
    // destroyed, the pending callback is discarded instead of using a dead pointer.
    QTimer::singleShot(verifyConnectTimeLimit, deadline.get(),
                       [deadline = deadline.get()] { deadline->cancel(); });
    try {
        co_await awaitableOrCancelled(deadline, api.waitForOrbidConnection());
    } catch (const ServerApiCancelledException&) {
        // Running out of time arrives as a cancellation; rethrowing it as a KioskException with
        // its own message lets runVerification log the cause and exit with 1.
        throw GeneralException(QStringLiteral("failed to connect to orbid"));
    }
}

// Sends one verification request and ends the run with 0 (sent) or 1 (failed).
QCoro::Task<> runVerification(OrbidServerApi& api, bool silent) {
    const PrefixLogger log = getPrefixLogger(QStringLiteral("[main] "));
    int exitCode = 0;
    try {
        co_await waitForOrbidWithTimeLimit(api);
        co_await api.verifyDevice();
        if (!silent)
            log.i(QStringLiteral("Verify command sent"));
    } catch (const KioskException& error) {
        if (!silent)
            log.e(QStringLiteral("Could not send verify command: ") + error.toString());
        // Set even in a silent run, which only suppresses the messages. The code is carried out of
        // the handler because co_await is not allowed inside a catch block.
        exitCode = 1;
    }
    co_await api.disconnectFromOrbid();
    flushLogs();
    QCoreApplication::exit(exitCode);
}

// Everything the start-up makes, owned in one place. The members go in the reverse of their order
// here once the event loop has ended, while the application object still exists: the window and
// its screens first, then their engine, the registry they reached, the desktop notifications, the
// session, the log level's subscription and last the configuration service they all follow.
struct StartedApp {
    std::unique_ptr<OrbidConfigurationServiceMac> configurationService;
    ConfigurationSubscription logLevelSubscription;
    std::unique_ptr<OrbidServerApi> api;
    std::unique_ptr<LocalNotificationsService> notifications;
    std::unique_ptr<ServiceRegistry> registry;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
};

// The one StartedApp of the process, torn down when the event loop ends.
StartedApp& startedApp() {
    static StartedApp* app = [] {
        auto* made = new StartedApp;
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                         QCoreApplication::instance(), [made] { delete made; });
        return made;
    }();
    return *app;
}

ServiceRegistry::Factories platformServiceFactories(NativeChannel* hostChannel) {
    ServiceRegistry::Factories factories;
    // Without a host the platform factory stays unset. The channel is captured as a pointer and
    // dereferenced when the factory runs, so it must outlive the registry.
    if (hostChannel)
        factories.platform = [hostChannel] { return std::make_shared<DesktopPlatformService>(*hostChannel); };
    return factories;
}

// The scene graph's first window asks the platform whether OpenGL may run on a render thread; to
// answer, the platform loads and starts the driver in a trial context (~30 ms with Mesa, most of it
// the dynamic linking of the driver and its LLVM). The answer is kept, so asked on a thread of its
// own while the QML loads, the window's creation no longer waits for it. Joined before any window
// is made: nothing else touches the platform's OpenGL meanwhile. Only on X11, where the trial
// context draws into a GLX pixel buffer, which any thread may make (the render thread makes its
// contexts the same way).
std::jthread setUpGraphicsDriver() {
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        QQuickWindow::sceneGraphBackend() == QLatin1String("software") ||
        QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL)
        return {};
    return std::jthread([] { QOpenGLContext::supportsThreadedOpenGL(); });
}

// Loads and compiles the window's QML on the engine's loader thread, and registers the bundled font
// and sets up the graphics driver on threads of their own. Meanwhile the event loop runs on: the
// daemon link connects and the first state is read and decoded while the QML loads.
QCoro::Task<std::unique_ptr<QQuickWindow>> loadKioskWindow(QQmlEngine& engine) {
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Velbrook/Kiosk/src/screens/KioskWindow.qml")),
                            QQmlComponent::Asynchronous);
    QString fontFamily;
    std::jthread fontRegistration([&fontFamily] { fontFamily = registerBundledFontFaces(); });
    std::jthread graphicsSetUp = setUpGraphicsDriver();
    while (component.isLoading())
        co_await qCoro(&component, &QQmlComponent::statusChanged);
    fontRegistration.join(); // before the first text is made
    if (graphicsSetUp.joinable())
        graphicsSetUp.join(); // before the window's scene graph asks the same
    useBundledFontFamily(fontFamily);
    std::unique_ptr<QObject> object(component.create());
    if (!qobject_cast<QQuickWindow*>(object.get()))
        qFatal("The kiosk window could not be loaded: %s", qPrintable(component.errorString()));
    co_return std::unique_ptr<QQuickWindow>(static_cast<QQuickWindow*>(object.release()));
}

// Starts loading the window's QML into a new engine; the returned task ends with the window made.
QCoro::Task<std::unique_ptr<QQuickWindow>> beginWindowLoad(StartedApp& app) {
    setCurrentLocale(systemLocale());
    app.engine = std::make_unique<QQmlEngine>();
    prepareQmlEngine(*app.engine);
    return loadKioskWindow(*app.engine);
}

// Prepares the hidden window once it is made, answers the host, builds the service registry and
// starts the root screen in it.
QCoro::Task<> startWindow(StartedApp& app, QCoro::Task<std::unique_ptr<QQuickWindow>> windowLoad,
                          NativeChannel* hostChannel) {
    app.window = co_await std::move(windowLoad);
    QPointer<QQuickWindow> window = app.window.get();

    const UiSettingsModel uiSettings = co_await app.api->getUiSettings();
    if (!window) // the run ended meanwhile
        co_return;
    applyWindowOptions(*window, getDefaultWindowOptions(uiSettings, getDeviceSize(*window)));

    installHostChannelHandler(hostChannel, window);

    app.notifications = createRealLocalNotificationsService();
    app.registry = std::make_unique<ServiceRegistry>(*app.configurationService, *app.api, *app.notifications,
                                                     platformServiceFactories(hostChannel));
    app.registry->installInto(*app.engine);
    window->setProperty("rootStarted", true);
}

} // namespace

QQuickWindow* startedKioskWindow() {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* quickWindow = qobject_cast<QQuickWindow*>(window);
        if (quickWindow && quickWindow->property("rootStarted").toBool())
            return quickWindow;
    }
    return nullptr;
}

bool hasSilentSwitch(const QStringList& arguments) {
    return hasSwitch(arguments, "--silent", "-silent");
}

bool hasVerifySwitch(const QStringList& arguments) {
    return hasSwitch(arguments, "--verify", "-verify");
}

QCoro::Task<> appMain(QStringList arguments, NativeChannel* hostChannel) {
    const PrefixLogger log = getPrefixLogger(QStringLiteral("[main] "));

    StartedApp& app = startedApp();
    app.configurationService = std::make_unique<OrbidConfigurationServiceMac>();
    const OrbidAppConfiguration configuration = co_await app.configurationService->getConfiguration();
    const bool silent = hasSilentSwitch(arguments);
    setupLoggingToFile(configuration.debugLevel, silent);
    quitOnTerminationSignals();

    // The log threshold follows the daemon's debug level for the whole run.
    app.logLevelSubscription = app.configurationService->onUpdate(
        [](const OrbidAppConfiguration& record) { setLogLevel(record.debugLevel); });

    if (hasVerifySwitch(arguments)) {
        app.api = std::make_unique<OrbidServerApi>(*app.configurationService);
        app.api->init();
        co_await runVerification(*app.api, silent);
        co_return;
    }
    // The daemon link is built first: its TLS set-up loads libraries, which would otherwise wait for
    // the graphics driver's dynamic linking (the loader lets one thread link at a time). Then the QML
    // loads on the engine's thread while the link connects and reads the first state, which is then
    // mostly decoded before the home screen starts.
    app.api = std::make_unique<OrbidServerApi>(*app.configurationService);
    app.api->init();
    QCoro::Task<std::unique_ptr<QQuickWindow>> windowLoad = beginWindowLoad(app);
    co_await startWindow(app, std::move(windowLoad), hostChannel);
}

} // namespace kiosk
