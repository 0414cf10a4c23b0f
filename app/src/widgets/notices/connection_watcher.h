#pragma once

// What the notices make of the session's connection state, and the guard in front of every action
// that needs the daemon.
//
//   ConnectionSnapshot now = ConnectionSnapshot::of(ServiceRegistry::of(this).serverApi());
//   if (now.bannerShown()) ...                       // NoConnectionMessage { status: ... }
//   checkConnection(this, [this] { install(); });   // or the connection error dialog
//
//   QML:  ConnectionWatcher { id: connection }       // re-read at every appList event
//         NoConnectionMessage { visible: connection.bannerShown; status: connection.bannerStatus }

#include "api/server_api.h"

#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <functional>

namespace kiosk {

// "connected", "notConnected" or "notConnectedToORBID": the enum value's name, as QML sees it.
QString connectionStatusName(ConnectionStatus status);

struct ConnectionSnapshot {
    ConnectionStatus status = ConnectionStatus::notConnected;
    bool stateKnown = false; // a controller state has arrived
    bool enrolled = false;   // the state's enrolled flag

    static ConnectionSnapshot of(const ServerApi& session);

    // The no-connection banner: shown when not connected, or when the known state is not enrolled.
    bool bannerShown() const;
    // The status the banner is given: notConnected for a device that is not enrolled.
    ConnectionStatus bannerStatus() const;
    // The connection error dialog blames the client (the kiosk's own link to the daemon) only when
    // the daemon itself is enrolled and connected to its server.
    bool clientLinkDown() const;
    QString connectionErrorText() const;
};

// Runs action when the session is connected; otherwise opens the connection error dialog and drops
// the action.
void checkConnection(const QObject* context, const std::function<void()>& action);

// The connection state for QML, re-read at every appList event.
class ConnectionWatcher : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool connected READ connected NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(bool bannerShown READ bannerShown NOTIFY changed)
    Q_PROPERTY(QString bannerStatus READ bannerStatus NOTIFY changed)

public:
    using QObject::QObject;

    bool connected() const { return m_snapshot.status == ConnectionStatus::connected; }
    QString status() const { return connectionStatusName(m_snapshot.status); }
    bool bannerShown() const { return m_snapshot.bannerShown(); }
    QString bannerStatus() const { return connectionStatusName(m_snapshot.bannerStatus()); }

    // For a dialog's own button: true when connected; otherwise opens the connection error dialog
    // above it and answers false.
    Q_INVOKABLE bool checkConnection();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void changed();

private:
    void refresh();

    ServerApi* m_session = nullptr;
    ConnectionSnapshot m_snapshot;
};

// The connection error dialog's state: its text, and closing itself at the first appList event that
// finds both connections up.
class ConnectionErrorModalState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(QString okText READ okText CONSTANT)

public:
    using QObject::QObject;

    QString text() const { return m_text; }
    QString okText() const;

    void classBegin() override {}
    void componentComplete() override;

signals:
    void textChanged();

private:
    void onUpdate(ServerUpdate update);

    ServerApi* m_session = nullptr;
    QString m_text;
    QMetaObject::Connection m_refreshSubscription;
};

} // namespace kiosk
