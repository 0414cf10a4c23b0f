#pragma once

// The server interface in memory, for the rule-level screen tests: no socket, no process. The test
// plays the daemon and the management server.
//
//   FakeServerApi api;
//   api.loadCatalogue(file);                                    // an orbid-sim catalogue's answers
//   api.setControllerState(state);                              // a daemon report (appList)
//   api.setVppInvites(invites);                                 // what the web interface answers
//   api.failNext(FakeServerApi::Operation::generalInformation, ServerApiServerErrorException());
//   api.hold(FakeServerApi::Operation::filesetsList);           // calls wait until release()
//   QCOMPARE(api.requests, QStringList{"filesetsList", "install 3001"});
//
// The catalogue operations and the web requests that need the device's identity wait for the first
// controller state, as the session's do, and fail for a locked or missing device as the session's do.

#include "models/fileset_installation_status_adjuster.h"
#include "api/server_api.h"
#include "api/completion_signal.h"
#include "models/desktop_information_model.h"
#include "models/information_screen_model.h"
#include "models/organization_information_model.h"
#include "models/ui_settings_model.h"
#include "models/vpp_invites_model.h"

#include <QHash>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>

namespace kiosk::test {

class FakeServerApi final : public ServerApi {
    Q_OBJECT
public:
    enum class Operation {
        uiSettings,
        filesetsList,
        filesets, // getFilesets: some filesets' entries
        categories,
        filesetDetails,
        install,
        uninstall,
        reinstall,
        configuration,
        verify,
        userNotifications,
        ackUserNotification,
        desktopInformation,
        generalInformation,
        organizationInformation,
        vppInvites,
    };

    FakeServerApi();
    ~FakeServerApi() override;

    // The answers of an orbid-sim catalogue file: its controller state (reported as appList) and
    // the management server's information, organisation information and invitations.
    void loadCatalogue(const QString& catalogueFile);

    // ---- the daemon's side
    // Our link to the daemon goes down (or up again), reported as the session does (appList).
    // The connection status follows the session's rule: notConnected without a state that says
    // connected, else notConnectedToORBID while the link is down.
    void setLinkUp(bool up);
    // A controller state: the catalogue and the trackers follow it; reported as appList, with the
    // filesets it changed as the session tells them (lastCatalogueChange).
    void setControllerState(ControllerState state);
    // The last controller state again, changed by `change`.
    void changeControllerState(const std::function<void(ControllerState&)>& change);
    // The last controller state again, with a fileset's new status (as at the end of a request).
    void setFilesetStatus(qint64 filesetRevisionId, KioskFilesetStatus status);
    // The tracker of a fileset's requests, as the session keeps one per fileset.
    FilesetInstallationStatusModel& installationStatus(qint64 filesetId) {
        return m_trackers.installationStatus(filesetId);
    }
    // The daemon says that new user notifications are waiting.
    void reportNewNotifications() { emit onUpdate(ServerUpdate::userNotifications); }

    // ---- answers (each call answers the value last set)
    void setUiSettings(UiSettingsModel settings) { m_uiSettings = std::move(settings); }
    void setConfiguration(OrbidAppConfiguration configuration) { m_configuration = std::move(configuration); }
    // The notifications the daemon lists; an acknowledged one leaves the list.
    void setUserNotifications(GetUserNotificationsResponse response) { m_notifications = std::move(response); }
    const GetUserNotificationsResponse& userNotifications() const { return m_notifications; }
    void setDesktopInformation(DesktopInformationModel information) { m_desktopInformation = std::move(information); }
    void setGeneralInformation(InformationScreenModel information) { m_generalInformation = std::move(information); }
    void setOrganizationInformation(OrganizationInformationModel information) {
        m_organizationInformation = std::move(information);
    }
    void setVppInvites(VppInvitesModel invites) { m_vppInvites = std::move(invites); }

    // The next call of the operation fails with the error; several queue up, one per call.
    template <typename Error> void failNext(Operation operation, Error error) {
        m_failures[operation].append(std::make_exception_ptr(std::move(error)));
    }
    // From now on calls of the operation wait (until release(), or their token is cancelled).
    void hold(Operation operation);
    void release(Operation operation);
    // How many calls of the operation wait in hold() now.
    qsizetype waiting(Operation operation) const;
    // How many calls wait for the first controller state now.
    qsizetype waitingForState() const { return m_stateReceived.waiterCount(); }
    // How many calls of the operation were made.
    qsizetype calls(Operation operation) const { return m_calls.value(operation); }

    // Every call in order, with its arguments: "filesetsList", "install 3001",
    // "ackUserNotification kiosk-test-user 7". Requests to the daemon (install, uninstall,
    // reinstall, verify, ackUserNotification) are listed only when they were sent, that is while
    // the link is up.
    QStringList requests;

    // ---- ServerApi
    std::shared_ptr<CancelToken> newCancelToken() override;
    ConnectionStatus connectionStatus() const override;
    const std::optional<ControllerState>& controllerState() const override { return m_state; }
    const std::shared_ptr<DeviceLockedState>& deviceLockedState() const override { return m_locked; }

    QCoro::Task<std::optional<QString>> installFileset(qint64 filesetId) override;
    QCoro::Task<> uninstallFileset(qint64 filesetId) override;
    QCoro::Task<> reinstallFileset(qint64 filesetId) override;
    QCoro::Task<OrbidAppConfiguration> getConfiguration() override;
    QCoro::Task<> verifyDevice() override;
    QCoro::Task<UiSettingsModel> getUiSettings() override;
    QCoro::Task<QList<FilesetModel>> getFilesetsList(std::shared_ptr<CancelToken> token = {}) override;
    QCoro::Task<QList<FilesetCategoryModel>> getCategories() override;
    QCoro::Task<FilesetDetailsModel> getFilesetDetails(qint64 filesetId,
                                                       std::shared_ptr<CancelToken> token = {}) override;
    quint64 catalogueVersion() const override { return m_catalogueVersion; }
    const std::optional<CatalogueChange>& lastCatalogueChange() const override { return m_lastChange; }
    QCoro::Task<QList<FilesetModel>> getFilesets(QList<qint64> filesetIds,
                                                 std::shared_ptr<CancelToken> token = {}) override;
    QCoro::Task<GetUserNotificationsResponse> getUserNotifications(QString username) override;
    QCoro::Task<> ackUserNotification(QString username, qint64 messageId) override;
    QCoro::Task<DesktopInformationModel>
    getDesktopGeneralInformation(std::shared_ptr<CancelToken> token = {}) override;
    QCoro::Task<InformationScreenModel> getGeneralInformation(std::shared_ptr<CancelToken> token = {}) override;
    QCoro::Task<OrganizationInformationModel> getOrganizationInformation() override;
    QCoro::Task<VppInvitesModel> getVppInvites(std::shared_ptr<CancelToken> token = {}) override;

private:
    // Counts and records the call.
    void record(Operation operation, const QString& request);
    // Waits while the operation is held, then throws a queued failure.
    QCoro::Task<> respond(Operation operation, std::shared_ptr<CancelToken> token);
    // record(), then respond().
    QCoro::Task<> answer(Operation operation, QString request, std::shared_ptr<CancelToken> token);
    // answer(), with the first controller state and its lock and tracking check in between.
    QCoro::Task<> answerFromState(Operation operation, QString request, std::shared_ptr<CancelToken> token);
    // A daemon request: sent (and recorded) only while connected.
    QCoro::Task<bool> send(Operation operation, QString request);
    const KioskFileset* fileset(qint64 filesetId) const;
    // The list entries of filesets of the state, as the session makes them.
    QList<FilesetModel> entriesOf(const QList<const KioskFileset*>& filesets);
    // What the state changes as the session's rule has it: the filesets whose entries differ and
    // those whose statuses may, when the filesets, their order, the profiles, the categories and
    // the connection stay.
    std::optional<CatalogueChange> changedFilesets(const ControllerState& state) const;
    // A new catalogue version, reported as appList.
    void reportCatalogue(std::optional<CatalogueChange> changed);
    QSet<qint64> m_requested; // filesets with a request sent since the last state
    quint64 m_catalogueVersion = 0;
    std::optional<CatalogueChange> m_lastChange;

    bool m_linkUp = true;
    std::optional<ControllerState> m_state;
    CompletionSignal m_stateReceived;
    FilesetInstallationStatusAdjuster m_trackers;
    std::shared_ptr<DeviceLockedState> m_locked = std::make_shared<DeviceLockedState>();

    UiSettingsModel m_uiSettings;
    OrbidAppConfiguration m_configuration;
    GetUserNotificationsResponse m_notifications;
    DesktopInformationModel m_desktopInformation;
    InformationScreenModel m_generalInformation;
    OrganizationInformationModel m_organizationInformation;
    VppInvitesModel m_vppInvites;

    QHash<Operation, QList<std::exception_ptr>> m_failures;
    QHash<Operation, std::shared_ptr<CompletionSignal>> m_holds;
    QHash<Operation, qsizetype> m_calls;
};

} // namespace kiosk::test
