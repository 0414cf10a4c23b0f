#pragma once

#include "services/app_configuration/app_configuration_service.h"
#include "services/app_configuration/orbid_app_configuration.h"
#include "utils/logging/logger.h"

#include <variant>

namespace kiosk {

// A value of the raw key-value source that is neither text nor an integer.
struct UnsupportedValue {};
// What a key holds in the raw source: nothing (missing), text, an integer or something else.
using ConfigValue = std::variant<std::monostate, QString, qint64, UnsupportedValue>;

// Builds the daemon's configuration record from a platform's key-value source.
class OrbidConfigurationService : public AppConfigurationService<OrbidAppConfiguration> {
public:
    // Reads the source afresh; whole-source failures fall back to the default record.
    QCoro::Task<OrbidAppConfiguration> getConfiguration() override;

protected:
    OrbidConfigurationService();

    // Makes the raw key-value source available; throws ConfigReaderException.
    virtual void open() = 0;
    // Releases the source; every key counts as missing afterwards.
    virtual void close() = 0;
    virtual ConfigValue lookup(const QString& key) const = 0;

    // The synchronous body of getConfiguration(), also used by the change watch.
    OrbidAppConfiguration loadConfiguration();
    // Booster n, 1 to 5.
    BoosterConfig _loadBooster(int n) const;

    const PrefixLogger& configLogger() const { return m_logger; }

private:
    OrbidAppConfiguration readRecord() const;
    QString readText(const QString& key, const QString& fallback) const;
    qint64 readInteger(const QString& key, qint64 fallback) const;

    PrefixLogger m_logger;
};

} // namespace kiosk
