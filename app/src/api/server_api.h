#pragma once

// The one interface through which screens reach the daemon and the management server: the
// daemon's state, its catalogue, its notifications, the device facts and the management server's
// web interface. One interface rather than several, since every operation shares the connection
// state, the cancel tokens, the lock state and the one update signal that screens follow; a test
// substitutes it whole (tests/common/fake_server_api.h).
// Update events are plain Qt signals: a screen that is connected when an event is emitted gets it,
// and nothing is queued for screens that connect later.

#include "api/cancel_token.h"
#include "api/desktop/orbid_protocol.h"
#include "api/desktop/orbid_protocol_types.h"
#include "services/app_configuration/orbid_app_configuration.h"

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace kiosk {

class FilesetModel;
class FilesetDetailsModel;
class FilesetCategoryModel;
struct InformationScreenModel;
struct OrganizationInformationModel;
struct VppInvitesModel;
struct UiSettingsModel;
struct DesktopInformationModel;

enum class ServerUpdate {
    appList,           // connected, every controller state, disconnected
    userNotifications, // connected, the daemon signalled new notifications
};

enum class ConnectionStatus {
    connected,
    notConnected,        // the daemon has no server connection, or nothing is known yet
    notConnectedToORBID, // the daemon had a server connection, but our link to the daemon is down
};

// What a report changed in the catalogue operations' answers (getFilesetsList, getCategories),
// when it changed only some filesets' records or statuses.
struct CatalogueChange {
    quint64 since = 0; // the catalogue version before the report
    // The filesets whose list entries may read differently; the rest of the catalogue stays as it
    // was, its order and categories included (but for what statusIds changes).
    QList<qint64> filesetIds;
    // Other filesets whose entries read the same but whose trackers may tell another status (which
    // entries read live from them): a report that changes every status costs no entry.
    QList<qint64> statusIds;
};

// Whether the device was last reported locked; set by the device check and by web requests.
struct DeviceLockedState {
    bool locked = false;
};

// Throws ServerApiDeviceLockedException or ServerApiDeviceMissingException when the daemon's state
// says so, and records whether the device is locked; the catalogue operations start with it.
void checkDeviceAvailable(const std::optional<ControllerState>& state, DeviceLockedState& lockedState);

class ServerApi : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual std::shared_ptr<CancelToken> newCancelToken() = 0;
    virtual ConnectionStatus connectionStatus() const = 0;
    // The daemon's last controller state; none before the first one of the run.
    virtual const std::optional<ControllerState>& controllerState() const = 0;
    virtual const std::shared_ptr<DeviceLockedState>& deviceLockedState() const = 0;

    // Sends an installation request for the cached fileset; the result is always empty.
    virtual QCoro::Task<std::optional<QString>> installFileset(qint64 filesetId) = 0;
    virtual QCoro::Task<> uninstallFileset(qint64 filesetId) = 0;
    virtual QCoro::Task<> reinstallFileset(qint64 filesetId) = 0;
    virtual QCoro::Task<OrbidAppConfiguration> getConfiguration() = 0;
    virtual QCoro::Task<> verifyDevice() = 0;
    // The branding settings, read once per run.
    virtual QCoro::Task<UiSettingsModel> getUiSettings() = 0;

    // The catalogue, from the daemon's last controller state.
    virtual QCoro::Task<QList<FilesetModel>> getFilesetsList(std::shared_ptr<CancelToken> token = {}) = 0;
    virtual QCoro::Task<QList<FilesetCategoryModel>> getCategories() = 0;
    virtual QCoro::Task<FilesetDetailsModel> getFilesetDetails(qint64 filesetId,
                                                               std::shared_ptr<CancelToken> token = {}) = 0;
    // Grows with every report that may change the catalogue operations' answers, so that a screen
    // that read them at one version can follow lastCatalogueChange() instead of reading them whole.
    virtual quint64 catalogueVersion() const = 0;
    // What the last report changed; none when the catalogue has to be read whole.
    virtual const std::optional<CatalogueChange>& lastCatalogueChange() const = 0;
    // The list entries of these filesets, as getFilesetsList makes them, in the order asked; ids
    // not in the catalogue are left out.
    virtual QCoro::Task<QList<FilesetModel>> getFilesets(QList<qint64> filesetIds,
                                                         std::shared_ptr<CancelToken> token = {}) = 0;

    // The user's notifications, which the daemon answers.
    virtual QCoro::Task<GetUserNotificationsResponse> getUserNotifications(QString username) = 0;
    virtual QCoro::Task<> ackUserNotification(QString username, qint64 messageId) = 0;

    // Device and server facts for the information screen.
    virtual QCoro::Task<DesktopInformationModel>
    getDesktopGeneralInformation(std::shared_ptr<CancelToken> token = {}) = 0;

    // The management server's web interface.
    virtual QCoro::Task<InformationScreenModel> getGeneralInformation(std::shared_ptr<CancelToken> token = {}) = 0;
    virtual QCoro::Task<OrganizationInformationModel> getOrganizationInformation() = 0;
    virtual QCoro::Task<VppInvitesModel> getVppInvites(std::shared_ptr<CancelToken> token = {}) = 0;

signals:
    void onUpdate(kiosk::ServerUpdate update);
};

} // namespace kiosk
