#include "main_desktop.h"

#include "api/desktop/orbid_server_api.h"
#include "services/app_configuration/desktop/orbid_configuration_service_mac.h"
#include "utils/logging/logger.h"

#include <QCoreApplication>
#include <QTimer>
#include <chrono>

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
    QTimer::singleShot(verifyConnectTimeLimit, deadline.get(),
                       [deadline = deadline.get()] { deadline->cancel(); });
    try {
        co_await awaitableOrCancelled(deadline, api.waitForOrbidConnection());
    } catch (const ServerApiCancelledException&) {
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
        exitCode = 1;
    }
    co_await api.disconnectFromOrbid();
    flushLogs();
    QCoreApplication::exit(exitCode);
}

} // namespace

bool hasSilentSwitch(const QStringList& arguments) {
    return hasSwitch(arguments, "--silent", "-silent");
}

bool hasVerifySwitch(const QStringList& arguments) {
    return hasSwitch(arguments, "--verify", "-verify");
}

QCoro::Task<> appMain(QStringList arguments) {
    const PrefixLogger log = getPrefixLogger(QStringLiteral("[main] "));

    // The configuration service and the session live as long as the process.
    auto* configurationService = new OrbidConfigurationServiceMac();
    const OrbidAppConfiguration configuration = co_await configurationService->getConfiguration();
    const bool silent = hasSilentSwitch(arguments);
    setupLoggingToFile(int(configuration.debugLevel), silent);

    // The log threshold follows the daemon's debug level for the whole run.
    new ConfigurationSubscription(configurationService->onUpdate(
        [](const OrbidAppConfiguration& record) { setLogLevel(int(record.debugLevel)); }));

    auto* api = new OrbidServerApi(*configurationService);
    api->init();

    if (hasVerifySwitch(arguments)) {
        co_await runVerification(*api, silent);
        co_return;
    }
    log.i(QStringLiteral("Kiosk started"));
}

} // namespace kiosk
