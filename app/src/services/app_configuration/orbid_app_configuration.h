#pragma once

#include <QString>
#include <array>

namespace kiosk {

// One booster server of the daemon. Value type: copies never change each other.
struct BoosterConfig {
    // A function rather than a static QString: records may be built during static initialisation.
    static QString unsetHost() { return QStringLiteral("no.booster.set"); }

    QString host = unsetHost();
    qint64 port = 0;

    // Whether the daemon has a booster in this slot; the port plays no part.
    bool isSet() const { return host != unsetHost(); }
    // Log form: the type name only, so hosts never end up in the log.
    QString toString() const { return QStringLiteral("BoosterConfig"); }

    bool operator==(const BoosterConfig&) const = default;
};

// The daemon's configuration as the kiosk uses it. Field order is the comparison order.
struct OrbidAppConfiguration {
    static constexpr int boosterCount = 5;

    QString server = QStringLiteral("no.server.set");
    qint64 kioskPort = 20020;
    qint64 monitorPort = 20010;
    qint64 primaryPort = 20015;
    qint64 debugLevel = 10;
    qint64 fileCheckInterval = 86400; // seconds
    qint64 tickleInterval = 120;      // seconds
    std::array<BoosterConfig, boosterCount> boosters{};

    // The one shared record with every field at its default; every fall-back returns it.
    static const OrbidAppConfiguration& defaultConfiguration();

    // Log form: the type name only.
    QString toString() const { return QStringLiteral("OrbidAppConfiguration"); }

    bool operator==(const OrbidAppConfiguration&) const = default;
};

} // namespace kiosk
