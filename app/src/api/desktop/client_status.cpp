/*
 * Turns the daemon's JSON status into checked values and display texts. The required readers share
 * one type check and throw ServerApiException on bad input, whereas getLastConnected reports
 * unusable input as no value. getVersion mixes the two: its number is mandatory, its revision
 * optional and of any JSON type.
 */
#include "api/desktop/client_status.h"

#include "api/server_api_exception.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <cmath>

namespace kiosk {

namespace {

QJsonValue required(const QJsonObject& clientStatus, const QString& key, QJsonValue::Type type) {
    const QJsonValue value = clientStatus.value(key);
    // A missing key reads as Undefined, so this one comparison catches absent, null and wrongly
    // typed values alike.
    if (value.type() != type)
        throw ServerApiException(
            QStringLiteral("client status: \"%1\" is missing or of the wrong type").arg(key));
    return value;
}

// JSON numbers arrive as doubles; an integer key must hold a whole number.
bool isInteger(const QJsonValue& value) {
    // 5.0 passes and 5.5 does not; a value that is not a number is rejected before the comparison.
    return value.isDouble() && std::trunc(value.toDouble()) == value.toDouble();
}

QString revisionText(const QJsonValue& revision) {
    switch (revision.type()) {
    case QJsonValue::String:
        return revision.toString();
    case QJsonValue::Double:
        // Whole numbers avoid the double overload, whose six significant digits would turn 1234567
        // into "1.23457e+06".
        return isInteger(revision) ? QString::number(revision.toInteger())
                                   : QString::number(revision.toDouble());
    case QJsonValue::Bool:
        return revision.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default: // objects and lists, written compactly
        return QString::fromUtf8(QJsonDocument(revision.isArray() ? QJsonDocument(revision.toArray())
                                                                  : QJsonDocument(revision.toObject()))
                                     .toJson(QJsonDocument::Compact));
    }
}

} // namespace

QString requiredText(const QJsonObject& clientStatus, const QString& key) {
    return required(clientStatus, key, QJsonValue::String).toString();
}

bool requiredFlag(const QJsonObject& clientStatus, const QString& key) {
    return required(clientStatus, key, QJsonValue::Bool).toBool();
}

qint64 requiredInteger(const QJsonObject& clientStatus, const QString& key) {
    const QJsonValue value = required(clientStatus, key, QJsonValue::Double);
    // Checked first because toInteger() would quietly return 0 for a fraction such as 2.5.
    if (!isInteger(value))
        throw ServerApiException(QStringLiteral("client status: \"%1\" is not an integer").arg(key));
    return value.toInteger();
}

QString getVersion(const QJsonObject& clientStatus) {
    const qint64 version = requiredInteger(clientStatus, QStringLiteral("versionNumber"));
    // Each part is one byte, read from the top: 251790080 is 0x0F020300 and gives "15.2.3".
    QString text =
        QStringLiteral("%1.%2.%3").arg(version >> 24).arg((version >> 16) & 255).arg((version >> 8) & 255);
    const QJsonValue revision = clientStatus.value(QStringLiteral("revision"));
    if (!revision.isUndefined() && !revision.isNull())
        text += QStringLiteral(" (Rev. %1)").arg(revisionText(revision));
    return text;
}

std::optional<QDateTime> getLastConnected(const QJsonObject& clientStatus) {
    const QJsonValue value = clientStatus.value(QStringLiteral("lastSuccessfulConnection"));
    // Text and fractional numbers also count as no connection, because isInteger rejects them
    // along with missing and null values.
    if (!isInteger(value) || value.toInteger() == 0)
        return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(value.toInteger()).toLocalTime();
}

} // namespace kiosk
