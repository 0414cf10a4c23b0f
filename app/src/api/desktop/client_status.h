#pragma once

// Reading the daemon's client status: the version and last-connection texts of the information screen.

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace kiosk {

// "major.minor.patch" from the packed "versionNumber" (the lowest byte is not shown), followed by
// " (Rev. <revision>)" when "revision" is present and not null.
QString getVersion(const QJsonObject& clientStatus);

// The last successful connection in local time; none when "lastSuccessfulConnection" is absent,
// null or 0.
std::optional<QDateTime> getLastConnected(const QJsonObject& clientStatus);

// A required key of the client status, or ServerApiException naming the key when it is missing or
// of another type: the information screen then shows its "Failed to load data" state.
QString requiredText(const QJsonObject& clientStatus, const QString& key);
bool requiredFlag(const QJsonObject& clientStatus, const QString& key);
qint64 requiredInteger(const QJsonObject& clientStatus, const QString& key);

} // namespace kiosk
