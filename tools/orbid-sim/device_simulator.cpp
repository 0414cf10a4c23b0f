/*
 * Plays the managed device in memory: a controller state with a list of filesets, a client status
 * and a list of notifications. startAction() builds a list of steps, and advance() applies the
 * first at once and the rest on timers until the playback ends; applyStep() writes each into the
 * controller state and emits stateChanged(). Control calls edit the same state directly, and those
 * that force a status, a progress or a stall cancel the running playback. Methods that can refuse
 * return an empty string on success and a reason otherwise. Timers need a running event loop.
 */
#include "device_simulator.h"

#include "sim_log.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QTimer>

namespace orbidsim {
namespace {

QString actionName(FilesetAction action) {
    switch (action) {
    case FilesetAction::install:
        return QStringLiteral("install");
    case FilesetAction::uninstall:
        return QStringLiteral("uninstall");
    case FilesetAction::reinstall:
        return QStringLiteral("reinstall");
    }
    return {};
}

QJsonObject defaultClientStatus() {
    constexpr qint64 version = (16LL << 24) | (2 << 16) | (3 << 8) | 9;
    return QJsonObject{
        {"clientName", "VELBROOK-MBP-0042"},
        {"currentStatus", "Idle"},
        {"connectedToServer", true},
        {"updatesFound", false},
        {"platform", "macOS 14.5 (23F79)"},
        {"modelNumber", 1},
        {"isArchived", false},
        {"versionNumber", version},
        {"revision", 4711},
        {"lastSuccessfulConnection", QDateTime::currentSecsSinceEpoch() - 120},
    };
}

} // namespace

DeviceSimulator::DeviceSimulator(Catalogue catalogue, int actionDurationMs, QObject* parent)
    : QObject(parent), m_controllerState(catalogue.controllerState), m_outcomes(catalogue.outcomes),
      m_actionDurationMs(actionDurationMs) {
    m_clientStatus = defaultClientStatus();
    for (auto it = catalogue.clientStatus.begin(); it != catalogue.clientStatus.end(); ++it)
        m_clientStatus.insert(it.key(), it.value());
    for (const QJsonObject& notification : catalogue.notifications)
        addNotification(notification);
}

// Acknowledged notifications stay stored but are left out here. jsonMessage carries the message as
// JSON text inside a string; a raw text, if given, is passed on verbatim, even when it is no valid
// JSON.
QJsonArray DeviceSimulator::userNotifications() const {
    QJsonArray list;
    for (const Notification& notification : m_notifications) {
        if (!notification.acknowledged) {
            list.append(QJsonObject{
                {"messageId", notification.messageId},
                {"jsonMessage",
                 notification.rawMessage.isEmpty()
                     ? QString::fromUtf8(QJsonDocument(notification.message).toJson(QJsonDocument::Compact))
                     : notification.rawMessage}});
        }
    }
    return list;
}

qsizetype DeviceSimulator::filesetIndex(int revisionId) const {
    const QJsonArray filesets = m_controllerState["fileset"].toArray();
    for (qsizetype i = 0; i < filesets.size(); ++i) {
        if (filesets[i]["filesetRevisionId"].toInt() == revisionId)
            return i;
    }
    return -1;
}

// An empty answer means the request was taken, not that it has finished. A stalled fileset returns
// before stepsFor(), so its scripted outcome is kept for a later action.
QString DeviceSimulator::startAction(FilesetAction action, int revisionId) {
    if (filesetIndex(revisionId) < 0)
        return QStringLiteral("unknown fileset %1").arg(revisionId);
    if (m_playbacks.contains(revisionId))
        return QStringLiteral("fileset %1 is busy").arg(revisionId);
    if (m_stalled.contains(revisionId)) {
        // Taken and dropped, as by a daemon that lost it: no answer, no state change.
        logLine(QStringLiteral("sim: %1 of fileset %2 dropped (stalled)").arg(actionName(action)).arg(revisionId));
        return {};
    }

    m_playbacks[revisionId] = Playback{stepsFor(action, revisionId), 0, m_nextPlaybackSerial++};
    logLine(QStringLiteral("sim: %1 of fileset %2 started").arg(actionName(action)).arg(revisionId));
    // The daemon answers every request with a fresh state right away.
    advance(revisionId);
    return {};
}

// Uses up a scripted outcome, so it must run once per action, after the revision was checked.
QList<DeviceSimulator::Step> DeviceSimulator::stepsFor(FilesetAction action, int revisionId) {
    const bool isStoreApp = m_controllerState["fileset"][filesetIndex(revisionId)]["isVpp"].toBool();
    QList<Step> steps;
    if (action == FilesetAction::uninstall) {
        steps = {{"UNINSTALLING", 0.0, {}},
                 {"UNINSTALLING", 0.3, {}},
                 {"UNINSTALLING", 0.6, {}},
                 {"UNINSTALLING", 0.9, {}},
                 {"NOT_INSTALLED", 0.0, {}}};
    } else if (isStoreApp) {
        steps = {{"WAITING_FOR_INSTALLATION", 0.0, {}},
                 {"APP_STORE_INSTALLING", 0.3, {}},
                 {"APP_STORE_INSTALLING", 0.6, {}},
                 {"APP_STORE_INSTALLING", 0.9, {}},
                 {"INSTALLED", 1.0, {}}};
    } else {
        steps = {{"WAITING_FOR_DOWNLOAD", 0.0, {}},
                 {"DOWNLOADING", 0.2, {}},
                 {"DOWNLOADING", 0.45, {}},
                 {"DOWNLOADING", 0.7, {}},
                 {"INSTALLING", 0.85, {}},
                 {"INSTALLING", 0.95, {}},
                 {"INSTALLED", 1.0, {}}};
    }
    if (action == FilesetAction::reinstall)
        steps.prepend({"REINSTALL", 0.0, {}});

    // A scripted outcome replaces the natural end of this one action only, so that a retry succeeds:
    // that is also how the licence association plays out (the kiosk's second request installs).
    if (const auto outcome = m_outcomes.constFind(revisionId); outcome != m_outcomes.cend()) {
        // The end step keeps the progress reached before it: an ordinary install with a scripted
        // end stays at 0.95, an uninstall at 0.9. Every list above has at least five steps, so
        // size() - 2 is valid.
        steps.last() = {outcome->status, steps[steps.size() - 2].progress, outcome->errorMessage};
        m_outcomes.erase(outcome);
    }
    return steps;
}

void DeviceSimulator::advance(int revisionId) {
    const auto it = m_playbacks.find(revisionId);
    Playback& playback = it->second;
    const Step step = playback.steps[playback.next++];
    if (playback.next == playback.steps.size()) {
        m_playbacks.erase(it);
        logLine(QStringLiteral("sim: fileset %1 finished with %2").arg(revisionId).arg(step.status));
    } else {
        // The first step has no delay, so n steps have n - 1 gaps: with 6000 ms, the seven steps
        // of a download install come 1000 ms apart, and a reinstall's eight come 857 ms apart
        // after integer division.
        const int interval = m_actionDurationMs / int(playback.steps.size() - 1);
        // A pending timer isn't cancelled when its playback is erased. The serial makes it do
        // nothing then, even if a new action on the same fileset has started; otherwise it would
        // push that one forward too early.
        QTimer::singleShot(interval, this, [this, revisionId, serial = playback.serial] {
            const auto current = m_playbacks.find(revisionId);
            if (current != m_playbacks.end() && current->second.serial == serial)
                advance(revisionId);
        });
    }
    // Comes last because stateChanged() may run listeners at once: a finished playback is already
    // gone by then, so a new action isn't refused as busy.
    applyStep(revisionId, step);
}

// The JSON values are copies, so the fileset goes back into the array and the array into the state
// before the signal. The revision must be known, as the index isn't checked.
void DeviceSimulator::applyStep(int revisionId, const Step& step) {
    QJsonArray filesets = m_controllerState["fileset"].toArray();
    const qsizetype index = filesetIndex(revisionId);
    QJsonObject fileset = filesets[index].toObject();
    fileset["status"] = step.status;
    fileset["progress"] = step.progress;
    fileset["statusTime"] = QDateTime::currentSecsSinceEpoch();
    fileset["errorMessage"] =
        step.errorMessage.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(step.errorMessage);
    // Just these two statuses change what can be done next; with any other status the earlier
    // values stay.
    if (step.status == QLatin1String("INSTALLED")) {
        fileset["installability"] = "Installed";
        fileset["uninstallability"] = "Uninstallable";
    } else if (step.status == QLatin1String("NOT_INSTALLED")) {
        fileset["installability"] = "Installable";
        fileset["uninstallability"] = "NotInstalled";
    }
    filesets[index] = fileset;
    m_controllerState["fileset"] = filesets;
    emit stateChanged();
}

void DeviceSimulator::setStateValue(const QString& key, const QJsonValue& value) {
    if (m_controllerState.value(key) == value)
        return;
    m_controllerState[key] = value;
    emit stateChanged();
}

// Changes nothing visible yet: stepsFor() uses the outcome for the next action that starts, and a
// second call before then replaces the first.
QString DeviceSimulator::scriptOutcome(int revisionId, const ScriptedOutcome& outcome) {
    if (filesetIndex(revisionId) < 0)
        return QStringLiteral("unknown fileset %1").arg(revisionId);
    if (!isFilesetStatus(outcome.status))
        return QStringLiteral("unknown status %1").arg(outcome.status);
    m_outcomes.insert(revisionId, outcome);
    return {};
}

QString DeviceSimulator::setFilesetStatus(int revisionId, const QString& status) {
    if (filesetIndex(revisionId) < 0)
        return QStringLiteral("unknown fileset %1").arg(revisionId);
    if (!isFilesetStatus(status))
        return QStringLiteral("unknown status %1").arg(status);
    m_playbacks.erase(revisionId);
    applyStep(revisionId, {status, status == QLatin1String("INSTALLED") ? 1.0 : 0.0, {}});
    return {};
}

// Stalling freezes the fileset at its last applied step, without a signal. Releasing it doesn't
// resume the cancelled action; a new one has to be started.
QString DeviceSimulator::setStalled(int revisionId, bool stalled) {
    if (filesetIndex(revisionId) < 0)
        return QStringLiteral("unknown fileset %1").arg(revisionId);
    if (stalled) {
        m_stalled.insert(revisionId);
        m_playbacks.erase(revisionId);
    } else {
        m_stalled.remove(revisionId);
    }
    return {};
}

QString DeviceSimulator::setFilesetProgress(int revisionId, double progress) {
    const qsizetype index = filesetIndex(revisionId);
    if (index < 0)
        return QStringLiteral("unknown fileset %1").arg(revisionId);
    m_playbacks.erase(revisionId);
    QJsonArray filesets = m_controllerState["fileset"].toArray();
    QJsonObject fileset = filesets[index].toObject();
    fileset["progress"] = progress;
    filesets[index] = fileset;
    m_controllerState["fileset"] = filesets;
    emit stateChanged();
    return {};
}

qint64 DeviceSimulator::addNotification(QJsonObject message) {
    qint64 messageId = message.take("messageId").toInteger();
    const QString rawMessage = message.take("jsonMessage").toString();
    // Id 0 or none asks for a free one, one above the highest stored: 3 and 7 give 8, an empty
    // list gives 1. Acknowledged entries count too.
    if (messageId == 0) {
        messageId = 1;
        for (const Notification& notification : m_notifications)
            messageId = std::max(messageId, notification.messageId + 1);
    }
    // A relative expiry keeps a catalogue's notifications valid whenever the simulator is started.
    if (const QJsonValue seconds = message.take("expiresInSeconds"); seconds.isDouble()) {
        message["expires_at"] =
            QDateTime::currentDateTimeUtc().addSecs(qint64(seconds.toDouble())).toString(Qt::ISODate);
    }
    // An id already in use is replaced: the new entry goes to the end and starts unacknowledged.
    m_notifications.removeIf([messageId](const Notification& n) { return n.messageId == messageId; });
    m_notifications.append({messageId, message, rawMessage});
    emit notificationsChanged();
    return messageId;
}

DeviceSimulator::Notification* DeviceSimulator::findNotification(qint64 messageId) {
    const auto it = std::find_if(m_notifications.begin(), m_notifications.end(),
                                 [messageId](const Notification& n) { return n.messageId == messageId; });
    return it == m_notifications.end() ? nullptr : &*it;
}

// Emits no signal, unlike the expire and withdraw calls. The entry stays, so acknowledging it
// twice succeeds.
QString DeviceSimulator::acknowledgeNotification(qint64 messageId) {
    Notification* notification = findNotification(messageId);
    if (!notification)
        return QStringLiteral("unknown notification %1").arg(messageId);
    notification->acknowledged = true;
    return {};
}

QString DeviceSimulator::expireNotification(int messageId) {
    Notification* notification = findNotification(messageId);
    if (!notification)
        return QStringLiteral("unknown notification %1").arg(messageId);
    notification->message["expires_at"] = QDateTime::currentDateTimeUtc().addSecs(-60).toString(Qt::ISODate);
    emit notificationsChanged();
    return {};
}

QString DeviceSimulator::withdrawNotification(int messageId) {
    const auto removed =
        m_notifications.removeIf([messageId](const Notification& n) { return n.messageId == messageId; });
    if (removed == 0)
        return QStringLiteral("unknown notification %1").arg(messageId);
    emit notificationsChanged();
    return {};
}

// No signal goes out here; the value is stored as given, and an unknown key is simply added.
void DeviceSimulator::setClientStatusValue(const QString& key, const QJsonValue& value) {
    m_clientStatus[key] = value;
}

} // namespace orbidsim
