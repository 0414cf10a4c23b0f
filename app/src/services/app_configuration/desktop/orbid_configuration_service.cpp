/*
 * Turns a key-value source into one configuration record. A load opens the source through the
 * subclass's hooks, looks up the keys through typed readers and closes the source again, so the
 * readers depend on running between those two steps. A source that cannot be opened gives the
 * whole default record, while a missing or mistyped key costs only its own field.
 */
#include "services/app_configuration/desktop/orbid_configuration_service.h"

#include "services/app_configuration/config_reader_exception.h"

#include <QScopeGuard>

namespace kiosk {

OrbidConfigurationService::OrbidConfigurationService()
    : m_logger(getPrefixLogger(QStringLiteral("[config] "))) {}

QCoro::Task<OrbidAppConfiguration> OrbidConfigurationService::getConfiguration() {
    // Nothing is awaited here, so the load runs to its end on the caller's thread.
    co_return loadConfiguration();
}

OrbidAppConfiguration OrbidConfigurationService::loadConfiguration() {
    m_logger.d(QStringLiteral("loading configuration"));
    // Set up before open() so that close() runs on every exit, even when open() throws; close()
    // must therefore cope with a source that never opened.
    const auto closeSource = qScopeGuard([this] { close(); });
    try {
        open();
    } catch (const ConfigReaderException& error) {
        m_logger.e(QStringLiteral("failed to load configuration, falling back to defaults"), error);
        return OrbidAppConfiguration::defaultConfiguration();
    }
    OrbidAppConfiguration record = readRecord();
    m_logger.d(QStringLiteral("configuration loaded"));
    m_logger.v(record.toString());
    return record;
}

OrbidAppConfiguration OrbidConfigurationService::readRecord() const {
    const OrbidAppConfiguration& defaults = OrbidAppConfiguration::defaultConfiguration();
    OrbidAppConfiguration record;
    record.server = readText(QStringLiteral("server"), defaults.server);
    record.kioskPort = readInteger(QStringLiteral("kioskPort"), defaults.kioskPort);
    record.monitorPort = readInteger(QStringLiteral("monitorPort"), defaults.monitorPort);
    record.primaryPort = readInteger(QStringLiteral("primaryPort"), defaults.primaryPort);
    record.debugLevel = readInteger(QStringLiteral("debugLevel"), defaults.debugLevel);
    record.fileCheckInterval = readInteger(QStringLiteral("fileCheckInterval"), defaults.fileCheckInterval);
    record.tickleInterval = readInteger(QStringLiteral("tickleInterval"), defaults.tickleInterval);
    // Keys count from 1 but the array from 0: n = 2 reads "booster2" and "booster2Port" into
    // boosters[1].
    for (int n = 1; n <= OrbidAppConfiguration::boosterCount; ++n)
        record.boosters[n - 1] = _loadBooster(n);
    return record;
}

BoosterConfig OrbidConfigurationService::_loadBooster(int n) const {
    const BoosterConfig defaults;
    const QString hostKey = QStringLiteral("booster%1").arg(n);
    BoosterConfig booster;
    booster.host = readText(hostKey, defaults.host);
    booster.port = readInteger(hostKey + QStringLiteral("Port"), defaults.port);
    return booster;
}

QString OrbidConfigurationService::readText(const QString& key, const QString& fallback) const {
    const ConfigValue value = lookup(key);
    if (const auto* text = std::get_if<QString>(&value))
        return *text;
    // A missing key is normal and falls back silently; only a present value of another type is
    // logged.
    if (!std::holds_alternative<std::monostate>(value))
        logger().w(QStringLiteral("expected the key \"%1\" to be a string").arg(key));
    return fallback;
}

qint64 OrbidConfigurationService::readInteger(const QString& key, qint64 fallback) const {
    const ConfigValue value = lookup(key);
    // Text is not converted: a string "8080" gives a warning and the fallback.
    if (const auto* integer = std::get_if<qint64>(&value))
        return *integer;
    if (!std::holds_alternative<std::monostate>(value))
        logger().w(QStringLiteral("expected the key \"%1\" to be an integer").arg(key));
    return fallback;
}

} // namespace kiosk
