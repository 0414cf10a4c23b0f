#pragma once

// The kiosk's one connection to the local daemon and the keeper of what the daemon has told it.
//
//   OrbidServerApi api(configurationService);
//   api.init();                             // connects in the background, reconnects for ever
//   co_await api.waitForOrbidConnection();  // the first controller state has been handled
//   connect(&api, &ServerApi::onUpdate, screen, ...);
//   co_await api.disconnectFromOrbid();     // ends the connection loop
//
// Everything runs on the Qt event loop: the connection loop, the operations and the screens
// interleave only where they wait. Only the decoding of frames runs on a thread of its own.

#include "api/completion_signal.h"
#include "api/desktop/decode_worker.h"
#include "api/desktop/fileset_model_cache.h"
#include "api/desktop/ip_address_finder.h"
#include "api/desktop/management_server_client.h"
#include "api/desktop/message_parser.h"
#include "api/desktop/orbid_protocol.h"
#include "api/desktop/pending_requests.h"
#include "models/fileset_installation_status_adjuster.h"
#include "api/server_api.h"
#include "services/app_configuration/app_configuration_service.h"
#include "utils/logging/logger.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QTcpSocket>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kiosk {

// A failure of the socket itself (connect, read), carrying the socket's error text.
class SocketException : public KioskException {
public:
    using KioskException::KioskException;
    QString typeName() const override { return QStringLiteral("SocketException"); }
};

// How long the session waits; tests shorten these.
struct OrbidSessionTiming {
    std::chrono::milliseconds reconnectDelay = std::chrono::seconds(3);
    std::chrono::milliseconds responseTimeLimit = PendingRequests::defaultResponseTimeLimit;
    // An install, reinstall or uninstall request without a sign of life for this long ends in timeout.
    std::chrono::milliseconds requestStallLimit = defaultRequestStallLimit;
};

class OrbidServerApi : public ServerApi, private OrbidFrameSink {
    Q_OBJECT
public:
    explicit OrbidServerApi(AppConfigurationService<OrbidAppConfiguration>& configurationService,
                            OrbidSessionTiming timing = {});
    ~OrbidServerApi() override;

    // Follows the configuration and starts the connection loop; returns at once.
    void init();
    // Completes once the first controller state of the run has been handled.
    QCoro::Task<> waitForOrbidConnection();
    // Ends the connection loop (closing the socket, so a waiting read ends at once).
    QCoro::Task<> disconnectFromOrbid();

    ConnectionStatus connectionStatus() const override;
    const std::optional<ControllerState>& controllerState() const override { return m_controllerState; }
    // The cached filesets in insertion order (see the cache rule in _handleControllerState).
    const QList<KioskFileset>& filesets() const { return m_filesets; }
    const KioskFileset* cachedFileset(qint64 filesetId) const;
    const std::shared_ptr<DeviceLockedState>& deviceLockedState() const override { return m_deviceLockedState; }
    FilesetInstallationStatusModel& installationStatus(qint64 filesetId);
    // The client identity of the last security message; in memory only.
    const std::optional<Security>& security() const { return m_security; }
    // The management server's HTTPS client, holding the client identity of the last security message.
    ManagementServerClient& httpClient() { return m_httpClient; }

    std::shared_ptr<CancelToken> newCancelToken() override;
    QCoro::Task<> stateReceivedOrCancelled(std::shared_ptr<CancelToken> token);
    QCoro::Task<> securityReceivedOrCancelled(std::shared_ptr<CancelToken> token);

    QCoro::Task<std::optional<QString>> installFileset(qint64 filesetId) override;
    QCoro::Task<> uninstallFileset(qint64 filesetId) override;
    QCoro::Task<> reinstallFileset(qint64 filesetId) override;
    QCoro::Task<OrbidAppConfiguration> getConfiguration() override;
    QCoro::Task<> verifyDevice() override;
    QCoro::Task<UiSettingsModel> getUiSettings() override;

    // Requests the daemon answers, within the response time limit.
    QCoro::Task<GetUserNotificationsResponse> getUserNotifications(QString username) override;
    QCoro::Task<> ackUserNotification(QString username, qint64 messageId) override;
    // The daemon's client status object.
    QCoro::Task<QJsonObject> _fetchClientStatus();
    // Device and server facts for the information screen; the last one is served while the link
    // to the daemon is down (orbid_server_api_device.cpp).
    QCoro::Task<DesktopInformationModel>
    getDesktopGeneralInformation(std::shared_ptr<CancelToken> token = {}) override;

    // Catalogue from the cached controller state (orbid_server_api_catalogue.cpp).
    QCoro::Task<QList<FilesetModel>> getFilesetsList(std::shared_ptr<CancelToken> token = {}) override;
    QCoro::Task<QList<FilesetCategoryModel>> getCategories() override;
    QCoro::Task<FilesetDetailsModel> getFilesetDetails(qint64 filesetId,
                                                       std::shared_ptr<CancelToken> token = {}) override;
    quint64 catalogueVersion() const override { return m_catalogueVersion; }
    const std::optional<CatalogueChange>& lastCatalogueChange() const override { return m_lastCatalogueChange; }
    QCoro::Task<QList<FilesetModel>> getFilesets(QList<qint64> filesetIds,
                                                 std::shared_ptr<CancelToken> token = {}) override;

    // The management server's web interface (orbid_server_api_web.cpp).
    QCoro::Task<InformationScreenModel> getGeneralInformation(std::shared_ptr<CancelToken> token = {}) override;
    QCoro::Task<OrganizationInformationModel> getOrganizationInformation() override;
    QCoro::Task<VppInvitesModel> getVppInvites(std::shared_ptr<CancelToken> token = {}) override;

signals:
    // Emitted when a security message replaced the client identity.
    void securityChanged();

private:
    // Lets the benchmarks feed decoded states without a socket (bench/session_feed.h).
    friend struct SessionFeed;

    // One open connection: its socket, framing and the signal that ends the read phase.
    struct Connection;

    QCoro::Task<> _connectToOrbid();
    // Ends a reconnect pause or the connection in progress; the loop then sees the stop request.
    void requestStop();
    QCoro::Task<> waitBeforeReconnect();
    void closeConnection();
    QCoro::Task<> _sendMessage(MsgWrapper message, std::function<void()> followUp);
    QCoro::Task<> sendFilesetRequest(qint64 filesetId, QString logText,
                                     MsgWrapper (*makeMessage)(const KioskFileset&),
                                     void (FilesetInstallationStatusModel::*followUp)());

    void handleMessage(MsgWrapper message, const std::optional<DecodedFilesetChanges>& changes = {});
    void _handleControllerState(ControllerState state, const std::optional<DecodedFilesetChanges>& changes = {});
    // The positions of the filesets whose records the state changes, when it changes nothing else
    // of the catalogue (see CatalogueChange); none when the state is to be taken whole.
    std::optional<QList<qsizetype>> changedPlaces(const ControllerState& state,
                                                  const std::optional<DecodedFilesetChanges>& changes) const;
    void _updateStatus(const KioskFileset& fileset, FilesetInstallationStatusModel& model);
    // A new catalogue version, announced as appList; `changed` says what changed since the last
    // one (its `since` is filled in here), or none.
    void catalogueChanged(std::optional<CatalogueChange> changed);
    void onRequestTimedOut(qint64 filesetId);
    // A state that is the whole catalogue.
    void replaceFilesets(const QList<KioskFileset>& filesets);
    void storeFileset(const KioskFileset& fileset);
    // The profile and category look-ups of the list entries, from the stored state.
    void updateEntryLookups();
    void addToStreamIfListening(ServerUpdate update) { emit onUpdate(update); }

    // Whole frames from the connection's sink, decoded by the worker and handed back in order.
    void onMessage(const QByteArray& payload) override;
    void onError(const KioskException& error) override;
    void onClosed() override {}
    void onDecoded(DecodedFrame frame);

    AppConfigurationService<OrbidAppConfiguration>& m_configurationService;
    const OrbidSessionTiming m_timing;
    PrefixLogger m_log;

    std::optional<OrbidAppConfiguration> m_configuration;
    std::shared_ptr<const UiSettingsModel> m_uiSettings;
    std::shared_ptr<const DesktopInformationModel> m_desktopInformation;
    IpAddressFinder m_ipAddressFinder;
    ConfigurationSubscription m_configurationSubscription;

    std::unique_ptr<Connection> m_connection;
    bool m_socketConnected = false;
    bool m_stopRequested = false;
    bool m_destroying = false;
    std::optional<QCoro::Task<>> m_connectionLoop;
    std::shared_ptr<CompletionSignal> m_reconnectWait;

    std::optional<ControllerState> m_controllerState;
    QList<KioskFileset> m_filesets;
    QHash<qint64, qsizetype> m_filesetIndex;
    // m_filesets is the stored state's list, each fileset listed once.
    bool m_filesetsAreState = false;
    // While it is: each place's tracker, so that a report finds its changed filesets' trackers
    // without a look-up by id (trackers live as long as the session).
    std::vector<FilesetInstallationStatusModel*> m_trackerOfPlace;
    // The decoder's number of the stored state; 0 when it came another way.
    quint64 m_decodedState = 0;
    // Filesets whose tracker the kiosk changed itself since their last status update: a report
    // that leaves their records alone updates them all the same.
    QSet<qint64> m_statusesToUpdate;
    quint64 m_catalogueVersion = 0;
    std::optional<CatalogueChange> m_lastCatalogueChange;
    QSet<qint64> m_profileIds;
    QHash<qint64, QString> m_categoryNames;
    FilesetModelCache m_filesetModels;
    FilesetInstallationStatusAdjuster m_statusAdjuster;
    std::optional<Security> m_security;
    ManagementServerClient m_httpClient;

    CompletionSignal m_stateReceived;
    CompletionSignal m_securityReceived;
    PendingRequests m_pendingRequests;
    // Shared with the web requests in flight, which may outlive the session.
    std::shared_ptr<DeviceLockedState> m_deviceLockedState = std::make_shared<DeviceLockedState>();
    // Last: it goes first, before anything a delivery touches.
    DecodeWorker m_decodeWorker{[this](DecodedFrame frame) { onDecoded(std::move(frame)); }};
};

} // namespace kiosk
