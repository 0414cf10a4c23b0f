// The simulated daemon's view of the device: the controller state with its filesets, installations
// in progress, the client status and the user's notifications.
#pragma once

#include "catalogue.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <map>

namespace orbidsim {

enum class FilesetAction { install, uninstall, reinstall };

class DeviceSimulator : public QObject {
    Q_OBJECT

public:
    DeviceSimulator(Catalogue catalogue, int actionDurationMs, QObject* parent = nullptr);

    QJsonObject controllerState() const { return m_controllerState; }
    QJsonObject clientStatus() const { return m_clientStatus; }
    // The unacknowledged notifications as the daemon lists them: {"messageId", "jsonMessage"} objects.
    QJsonArray userNotifications() const;

    // Each returns an empty text on success, otherwise why it did nothing.
    QString startAction(FilesetAction action, int revisionId);
    QString acknowledgeNotification(qint64 messageId);
    void setStateValue(const QString& key, const QJsonValue& value);
    QString scriptOutcome(int revisionId, const ScriptedOutcome& outcome);
    QString setFilesetStatus(int revisionId, const QString& status);
    // A stalled fileset gets no further reports: its running action stops where it is, and its
    // requests are taken and dropped, until the stall is lifted.
    QString setStalled(int revisionId, bool stalled);
    // Sets a fileset's progress at once (stops a running action; the status stays).
    QString setFilesetProgress(int revisionId, double progress);
    // Returns the new notification's id; the message may carry its own "messageId" (any integer,
    // to test the kiosk's range check) and a "jsonMessage" text sent instead of the encoded object.
    qint64 addNotification(QJsonObject message);
    QString expireNotification(int messageId);
    QString withdrawNotification(int messageId);
    void setClientStatusValue(const QString& key, const QJsonValue& value);

signals:
    void stateChanged();
    void notificationsChanged();

private:
    struct Step {
        QString status;
        double progress;
        QString errorMessage;
    };
    struct Playback {
        QList<Step> steps;
        int next = 0;
        quint64 serial; // tells a stale timer shot from one of a later playback of the same fileset
    };
    struct Notification {
        qint64 messageId;
        QJsonObject message;
        QString rawMessage; // sent as it is when not empty
        bool acknowledged = false;
    };

    qsizetype filesetIndex(int revisionId) const;
    QList<Step> stepsFor(FilesetAction action, int revisionId);
    void advance(int revisionId);
    void applyStep(int revisionId, const Step& step);
    Notification* findNotification(qint64 messageId);

    QJsonObject m_controllerState;
    QJsonObject m_clientStatus;
    QHash<int, ScriptedOutcome> m_outcomes;
    std::map<int, Playback> m_playbacks;
    quint64 m_nextPlaybackSerial = 0;
    QList<Notification> m_notifications;
    QSet<int> m_stalled;
    int m_actionDurationMs;
};

} // namespace orbidsim
