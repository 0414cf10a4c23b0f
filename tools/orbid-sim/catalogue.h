// A catalogue file: the controller state the simulator starts from, plus what it plays on top of it
// (client status, notifications, scripted outcomes). The format is described in README.md.
#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace orbidsim {

// How the next install, uninstall or reinstall of one fileset ends.
struct ScriptedOutcome {
    QString status;
    QString errorMessage;
};

struct Catalogue {
    QJsonObject controllerState;
    QJsonObject clientStatus;
    QList<QJsonObject> notifications;
    QHash<int, ScriptedOutcome> outcomes;
    // The management server's answers: "information", "organizationInfo", "usersToInvite".
    QJsonObject managementServer;

    // Reads a catalogue file; every "{{SIM_HTTP}}" in it becomes httpBase (e.g. "http://127.0.0.1:8080").
    static std::optional<Catalogue> load(const QString& path, const QString& httpBase, QString* error);
};

// Every fileset status text of the daemon link.
bool isFilesetStatus(const QString& status);

} // namespace orbidsim
