#pragma once

// The one interface through which screens reach the daemon and the management server.
// Update events are plain Qt signals: a screen that is connected when an event is emitted gets it,
// and nothing is queued for screens that connect later.

#include "api/cancel_token.h"
#include "services/app_configuration/orbid_app_configuration.h"

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace kiosk {

enum class ServerUpdate {
    appList,           // connected, every controller state, disconnected
    userNotifications, // connected, the daemon signalled new notifications
};

enum class ConnectionStatus {
    connected,
    notConnected,        // the daemon has no server connection, or nothing is known yet
    notConnectedToORBID, // the daemon had a server connection, but our link to the daemon is down
};

// Whether the device was last reported locked; set by the device check and by web requests.
struct DeviceLockedState {
    bool locked = false;
};

class ServerApi : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual std::shared_ptr<CancelToken> newCancelToken() = 0;
    virtual ConnectionStatus connectionStatus() const = 0;

    // Sends an installation request for the cached fileset; the result is always empty.
    virtual QCoro::Task<std::optional<QString>> installFileset(qint64 filesetId) = 0;
    virtual QCoro::Task<> uninstallFileset(qint64 filesetId) = 0;
    virtual QCoro::Task<> reinstallFileset(qint64 filesetId) = 0;
    virtual QCoro::Task<OrbidAppConfiguration> getConfiguration() = 0;
    virtual QCoro::Task<> verifyDevice() = 0;

signals:
    void onUpdate(kiosk::ServerUpdate update);
};

} // namespace kiosk
