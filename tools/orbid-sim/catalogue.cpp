/*
 * Turns a JSON file into a Catalogue in one pass: read the bytes, fill in the HTTP base, parse,
 * then copy the sections out. The fileset list is required and the scripted outcomes are checked
 * against isFilesetStatus(), while the other sections may be absent and then stay empty. On
 * failure load() writes a message through its error pointer, which must not be null, and returns
 * nullopt; on success it leaves the message alone.
 */
#include "catalogue.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace orbidsim {

// Exact, case-sensitive match against a list built on the first call. An empty text is not in it,
// so an outcome without a status is rejected by load().
bool isFilesetStatus(const QString& status) {
    static const QStringList statuses = {"NOT_INSTALLED",
                                         "WAITING_FOR_INSTALLATION",
                                         "DOWNLOADING",
                                         "INSTALLING",
                                         "INSTALLED",
                                         "UNINSTALLING",
                                         "REINSTALL",
                                         "INSTALL_FAILED",
                                         "APP_STORE_VPP_USER_NOT_ASSOCIATED",
                                         "APP_STORE_FATAL_ERROR",
                                         "APP_STORE_LICENSE_ASSOCIATED",
                                         "APP_STORE_NOT_ENOUGH_LICENSES",
                                         "APP_STORE_NO_LICENSE_NEEDED",
                                         "APP_STORE_NO_VPP_USER",
                                         "APP_STORE_VPP_USER_RETIRED",
                                         "APP_STORE_NO_VPP_TOKEN",
                                         "APP_STORE_INSTALLED",
                                         "APP_STORE_INSTALLING",
                                         "APP_STORE_ASSET_NOT_DEVICE_ASSIGNABLE",
                                         "WAITING_FOR_DOWNLOAD",
                                         "MDM_ENROLLMENT_MISSING",
                                         "MDM_OS_UPDATE_PREPARING",
                                         "INVALID"};
    return statuses.contains(status);
}

std::optional<Catalogue> Catalogue::load(const QString& path, const QString& httpBase, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    QByteArray text = file.readAll();
    // Replaced in the raw text before parsing, so the placeholder works inside longer strings too.
    // The base goes in unescaped and must not contain quotes or backslashes.
    text.replace("{{SIM_HTTP}}", httpBase.toUtf8());
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    // A failed parse gives a null document, so this one test catches both broken JSON and a
    // top-level array.
    if (!document.isObject()) {
        *error = QStringLiteral("%1 is not a JSON object: %2").arg(path, parseError.errorString());
        return std::nullopt;
    }
    const QJsonObject json = document.object();
    Catalogue catalogue;
    catalogue.controllerState = json["controllerState"].toObject();
    // A missing controllerState became an empty object above, so it fails here as well.
    if (!catalogue.controllerState["fileset"].isArray()) {
        *error = QStringLiteral("the catalogue has no \"controllerState\" with a \"fileset\" list");
        return std::nullopt;
    }
    catalogue.clientStatus = json["clientStatus"].toObject();
    catalogue.managementServer = json["managementServer"].toObject();
    for (const QJsonValue& notification : json["notifications"].toArray())
        catalogue.notifications.append(notification.toObject());
    const QJsonObject outcomes = json["outcomes"].toObject();
    for (auto it = outcomes.begin(); it != outcomes.end(); ++it) {
        bool isNumber = false;
        const int revisionId = it.key().toInt(&isNumber);
        const QJsonObject entry = it.value().toObject();
        const ScriptedOutcome outcome{entry["status"].toString(), entry["errorMessage"].toString()};
        // One bad entry rejects the whole file. The key must be a decimal revision id: "3231" is
        // stored under 3231, while "abc" ends the load. A missing errorMessage is accepted as
        // empty text.
        if (!isNumber || !isFilesetStatus(outcome.status)) {
            *error = QStringLiteral("invalid outcome for \"%1\"").arg(it.key());
            return std::nullopt;
        }
        catalogue.outcomes.insert(revisionId, outcome);
    }
    return catalogue;
}

} // namespace orbidsim
