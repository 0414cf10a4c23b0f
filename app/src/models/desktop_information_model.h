#pragma once

// The device and server information the information screen shows, built by the session from the
// daemon's client status and configuration (ServerApi::getDesktopGeneralInformation).
// A value: compared over all fields.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace kiosk {

struct DesktopInformationModel {
    QStringList boosterAddresses; // "host:port" of each configured booster, in configuration order
    QString serverAddress;        // "server:primaryPort"
    QString clientName;
    QString currentStatus;
    bool connectedToServer = false;
    bool updatesFound = false;
    QString ipAddress; // "" when this computer has no address
    QString clientVersion;
    QString clientPlatform;
    qint64 modelNumber = 0;
    bool isArchived = false;
    qint64 tickleInterval = 0;                         // seconds
    qint64 fileCheckInterval = 0;                      // seconds
    std::optional<QDateTime> lastSuccessfulConnection; // local time; none when never connected

    bool operator==(const DesktopInformationModel&) const = default;
};

} // namespace kiosk
