/*
 * Answers the server interface from values held in memory, so that a test decides what a screen
 * sees and when. An operation call is recorded, waits while its operation is held, throws a queued
 * failure if there is one, and then reads its answer from the stored values. Calls that depend on
 * the device first wait for a controller state, and requests to the daemon end early while the
 * link is down. A controller state enters through setControllerState(), which updates the
 * trackers, wakes the waiting calls and reports a new catalogue version.
 */
#include "common/fake_server_api.h"

#include "api/desktop/convert_types.h"
#include "api/desktop/fileset_model_cache.h"
#include "data/default_ui_settings.h"
#include "models/utils/json_object_parser.h"

#include <QFile>

namespace kiosk::test {

namespace {

// These names become the first word of the entries in `requests`, so changing one breaks the tests
// that compare with it.
QString operationName(FakeServerApi::Operation operation) {
    using Operation = FakeServerApi::Operation;
    // There is no default case, so the compiler can warn when an operation is added without a
    // name.
    switch (operation) {
    case Operation::uiSettings: return QStringLiteral("uiSettings");
    case Operation::filesetsList: return QStringLiteral("filesetsList");
    case Operation::filesets: return QStringLiteral("filesets");
    case Operation::categories: return QStringLiteral("categories");
    case Operation::filesetDetails: return QStringLiteral("filesetDetails");
    case Operation::install: return QStringLiteral("install");
    case Operation::uninstall: return QStringLiteral("uninstall");
    case Operation::reinstall: return QStringLiteral("reinstall");
    case Operation::configuration: return QStringLiteral("configuration");
    case Operation::verify: return QStringLiteral("verify");
    case Operation::userNotifications: return QStringLiteral("userNotifications");
    case Operation::ackUserNotification: return QStringLiteral("ackUserNotification");
    case Operation::desktopInformation: return QStringLiteral("desktopInformation");
    case Operation::generalInformation: return QStringLiteral("generalInformation");
    case Operation::organizationInformation: return QStringLiteral("organizationInformation");
    case Operation::vppInvites: return QStringLiteral("vppInvites");
    }
    Q_UNREACHABLE();
}

QString withArguments(FakeServerApi::Operation operation, const QStringList& arguments) {
    return (QStringList{operationName(operation)} + arguments).join(u' ');
}

// Keeps the gate alive for as long as its waiter waits.
QCoro::Task<> waitFor(std::shared_ptr<CompletionSignal> gate) {
    co_await gate->wait();
}

} // namespace

// There is no controller state yet, so calls that go through answerFromState() wait until the test
// sets one.
FakeServerApi::FakeServerApi() : m_uiSettings(defaultUiSettingsData()) {
    m_configuration = OrbidAppConfiguration::defaultConfiguration();
}

FakeServerApi::~FakeServerApi() {
    // Held calls end (their screens are gone by now) rather than stay suspended for good.
    for (const auto& gate : std::as_const(m_holds))
        gate->complete();
}

void FakeServerApi::loadCatalogue(const QString& catalogueFile) {
    QFile file(catalogueFile);
    // qFatal ends the test program, so nothing below runs on an empty catalogue.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the catalogue %s", qPrintable(catalogueFile));
    const QByteArray bytes = file.readAll();
    // The parser owns the parsed document; the objects below point into it, so it has to outlive
    // them.
    simdjson::dom::parser parser;
    const simdjson::dom::object catalogue = parseJsonObject(parser, bytes);
    simdjson::dom::object server;
    // The management server's part and each answer in it are optional: a missing one leaves the
    // value set before. The controller state is required, and value() throws without it.
    if (catalogue["managementServer"].get(server) == simdjson::SUCCESS) {
        simdjson::dom::object answer;
        if (server["information"].get(answer) == simdjson::SUCCESS)
            m_generalInformation = InformationScreenModel::fromJson(answer);
        if (server["organizationInfo"].get(answer) == simdjson::SUCCESS)
            m_organizationInformation = OrganizationInformationModel::fromJson(answer);
        if (server["usersToInvite"].get(answer) == simdjson::SUCCESS)
            m_vppInvites = VppInvitesModel::fromJson(answer);
    }
    // This comes last because it releases the calls that wait for a state, and those may read the
    // answers stored above.
    setControllerState(ControllerState::fromJson(catalogue["controllerState"].get_object().value()));
}

void FakeServerApi::setLinkUp(bool up) {
    m_linkUp = up;
    // The report names no changed filesets, and it is made even when the link already was in this
    // condition.
    reportCatalogue(std::nullopt);
}

ConnectionStatus FakeServerApi::connectionStatus() const {
    // The state is tested before the link: with the link down and a state that does not say
    // connected, the result is notConnected. An absent flag counts as false.
    if (!m_state || !m_state->connected.value_or(false))
        return ConnectionStatus::notConnected;
    return m_linkUp ? ConnectionStatus::connected : ConnectionStatus::notConnectedToORBID;
}

// Compares the new state with m_state, so it has to run before m_state is replaced. An empty
// result means that the difference cannot be told fileset by fileset.
std::optional<CatalogueChange> FakeServerApi::changedFilesets(const ControllerState& state) const {
    if (!m_state || connectionStatus() != ConnectionStatus::connected || !state.connected.value_or(false) ||
        state.fileset.size() != m_state->fileset.size() || state.profiles != m_state->profiles ||
        state.categoryResponse != m_state->categoryResponse)
        return std::nullopt;
    CatalogueChange change;
    for (qsizetype place = 0; place < state.fileset.size(); ++place) {
        const KioskFileset& before = m_state->fileset.at(place);
        const KioskFileset& after = state.fileset.at(place);
        // Filesets are compared place by place, so a mere reordering, such as 1, 2 becoming 2, 1,
        // gives no list.
        if (before.filesetRevisionId != after.filesetRevisionId)
            return std::nullopt;
        // An id goes into one list at most. A fileset with a request since the last state counts
        // as a status change even when both states are equal, because the request changed its
        // tracker, which the new state now updates.
        if (!FilesetModelCache::sameEntry(before, after))
            change.filesetIds.append(after.filesetRevisionId);
        else if (!(before == after) || m_requested.contains(after.filesetRevisionId))
            change.statusIds.append(after.filesetRevisionId);
    }
    return change;
}

// The signal goes out last, so a listener already sees the new version and its change.
void FakeServerApi::reportCatalogue(std::optional<CatalogueChange> changed) {
    m_lastChange = std::move(changed);
    // `since` is the version that the change starts from: at version 4 it becomes 4, and the
    // catalogue then moves on to 5.
    if (m_lastChange)
        m_lastChange->since = m_catalogueVersion;
    ++m_catalogueVersion;
    emit onUpdate(ServerUpdate::appList);
}

void FakeServerApi::setControllerState(ControllerState state) {
    // Must precede the next two lines, as it reads both the old state and the requests sent since
    // then.
    std::optional<CatalogueChange> changed = changedFilesets(state);
    m_requested.clear();
    m_state = std::move(state);
    for (const KioskFileset& fileset : m_state->fileset) {
        FilesetInstallationStatusModel& tracker = m_trackers.installationStatus(fileset.filesetRevisionId);
        // connectionStatus() already judges by the new state here. While not connected, the
        // reported statuses are not passed on to the trackers; only their pending operations are
        // reset.
        if (connectionStatus() == ConnectionStatus::connected)
            tracker.updateStatus(filesetStatusFromWire(fileset.status), fileset.errorMessage, fileset.progress);
        else
            tracker.resetPendingOperation();
    }
    // Waiting calls are let go only once the state and the trackers agree, since they build their
    // answers from both.
    m_stateReceived.complete();
    reportCatalogue(std::move(changed));
}

void FakeServerApi::changeControllerState(const std::function<void(ControllerState&)>& change) {
    // Needs a state set earlier. The change is made on a copy, because changedFilesets() would
    // find no difference if m_state itself were edited.
    ControllerState state = *m_state;
    change(state);
    setControllerState(std::move(state));
}

void FakeServerApi::setFilesetStatus(qint64 filesetRevisionId, KioskFilesetStatus status) {
    // An id that no fileset has changes nothing, yet the state is still reported as a new
    // catalogue version.
    changeControllerState([&](ControllerState& state) {
        for (KioskFileset& fileset : state.fileset)
            if (fileset.filesetRevisionId == filesetRevisionId)
                fileset.status = status;
    });
}

void FakeServerApi::hold(Operation operation) {
    // Holding twice keeps the first gate; a new one would cut the calls already waiting off from
    // release().
    if (!m_holds.contains(operation))
        m_holds.insert(operation, std::make_shared<CompletionSignal>());
}

void FakeServerApi::release(Operation operation) {
    // The gate leaves the map before it opens, so calls made from then on pass straight through.
    // Releasing an operation that is not held does nothing.
    if (const std::shared_ptr<CompletionSignal> gate = m_holds.take(operation))
        gate->complete();
}

qsizetype FakeServerApi::waiting(Operation operation) const {
    const std::shared_ptr<CompletionSignal> gate = m_holds.value(operation);
    return gate ? gate->waiterCount() : 0;
}

void FakeServerApi::record(Operation operation, const QString& request) {
    ++m_calls[operation];
    requests.append(request);
}

// The request is recorded before any waiting, so a held call already shows in `requests` and
// calls(). The arguments are taken by value because the coroutine may outlive the caller's own.
QCoro::Task<> FakeServerApi::answer(Operation operation, QString request, std::shared_ptr<CancelToken> token) {
    record(operation, request);
    co_await respond(operation, std::move(token));
}

QCoro::Task<> FakeServerApi::respond(Operation operation, std::shared_ptr<CancelToken> token) {
    // The local copy keeps the gate alive after release() has taken it out of the map.
    if (const std::shared_ptr<CompletionSignal> gate = m_holds.value(operation))
        co_await awaitableOrCancelled(token, waitFor(gate));
    // Looked up only after the wait, so a failure queued while the call was held still applies. A
    // reference taken earlier could also dangle once other operations add entries to the map.
    QList<std::exception_ptr>& failures = m_failures[operation];
    if (!failures.isEmpty())
        std::rethrow_exception(failures.takeFirst());
}

// The state comes before the hold: until one arrives, a call counts in waitingForState() and not
// in waiting(). If the device check throws, respond() is not reached and a queued failure stays
// for a later call.
QCoro::Task<> FakeServerApi::answerFromState(Operation operation, QString request,
                                             std::shared_ptr<CancelToken> token) {
    record(operation, request);
    co_await awaitableOrCancelled(token, m_stateReceived.wait());
    checkDeviceAvailable(m_state, *m_locked);
    co_await respond(operation, std::move(token));
}

// With the link down nothing is recorded, held or failed, and the result is false. The link is
// tested once, at the start, so losing it while the call is held does not change the result. A
// queued failure leaves as an exception, which skips the caller's tracker update.
QCoro::Task<bool> FakeServerApi::send(Operation operation, QString request) {
    if (!m_linkUp)
        co_return false;
    co_await answer(operation, std::move(request), {});
    co_return true;
}

// The pointer leads into m_state and holds only until the next controller state replaces it; it is
// null without a state or a match.
const KioskFileset* FakeServerApi::fileset(qint64 filesetId) const {
    if (!m_state)
        return nullptr;
    for (const KioskFileset& fileset : m_state->fileset)
        if (fileset.filesetRevisionId == filesetId)
            return &fileset;
    return nullptr;
}

std::shared_ptr<CancelToken> FakeServerApi::newCancelToken() {
    return std::make_shared<OrbidApiCancelToken>();
}

QCoro::Task<std::optional<QString>> FakeServerApi::installFileset(qint64 filesetId) {
    const QString request = withArguments(Operation::install, {QString::number(filesetId)});
    // The tracker changes only after a request that was sent and did not fail. With the link down
    // the call still ends normally, with the same empty result.
    if (co_await send(Operation::install, request)) {
        m_trackers.installationStatus(filesetId).requestInstallation();
        // Makes the next state report this fileset: after installing 3001, an identical connected
        // state lists 3001 in statusIds.
        m_requested.insert(filesetId);
    }
    co_return std::nullopt;
}

QCoro::Task<> FakeServerApi::uninstallFileset(qint64 filesetId) {
    const QString request = withArguments(Operation::uninstall, {QString::number(filesetId)});
    if (co_await send(Operation::uninstall, request)) {
        m_trackers.installationStatus(filesetId).requestUninstallation();
        m_requested.insert(filesetId);
    }
}

QCoro::Task<> FakeServerApi::reinstallFileset(qint64 filesetId) {
    const QString request = withArguments(Operation::reinstall, {QString::number(filesetId)});
    if (co_await send(Operation::reinstall, request)) {
        // The tracker is told of an installation here too; only the recorded request tells the two
        // operations apart.
        m_trackers.installationStatus(filesetId).requestInstallation();
        m_requested.insert(filesetId);
    }
}

QCoro::Task<OrbidAppConfiguration> FakeServerApi::getConfiguration() {
    co_await answer(Operation::configuration, operationName(Operation::configuration), {});
    co_return OrbidAppConfiguration(m_configuration);
}

QCoro::Task<> FakeServerApi::verifyDevice() {
    // The result is dropped, so with the link down the call ends quietly.
    co_await send(Operation::verify, operationName(Operation::verify));
}

QCoro::Task<UiSettingsModel> FakeServerApi::getUiSettings() {
    co_await answer(Operation::uiSettings, operationName(Operation::uiSettings), {});
    // Returns a copy read after any hold, so a value set while the call waited is the one
    // returned, and it stays for later calls.
    co_return UiSettingsModel(m_uiSettings);
}

// Needs a controller state, which its callers have waited for in answerFromState(). The profile
// ids and category names are gathered once and then serve all the entries.
QList<FilesetModel> FakeServerApi::entriesOf(const QList<const KioskFileset*>& filesets) {
    QSet<qint64> profileIds;
    QHash<qint64, QString> categoryNames;
    for (const ModelProfile& profile : m_state->profiles)
        profileIds.insert(profile.fsId);
    if (m_state->categoryResponse)
        for (const KioskCategory& category : m_state->categoryResponse->categories)
            categoryNames.insert(category.id, category.name);
    QList<FilesetModel> models;
    for (const KioskFileset* fileset : filesets)
        models.append(kioskFilesetAndStatusToFilesetModel(
            *fileset, m_trackers.installationStatus(fileset->filesetRevisionId), profileIds, categoryNames));
    return models;
}

QCoro::Task<QList<FilesetModel>> FakeServerApi::getFilesetsList(std::shared_ptr<CancelToken> token) {
    co_await answerFromState(Operation::filesetsList, operationName(Operation::filesetsList), token);
    // Collected after the wait, with no suspension before entriesOf() uses the pointers, so no new
    // state can come in between.
    QList<const KioskFileset*> listed;
    for (const KioskFileset& fileset : m_state->fileset)
        listed.append(&fileset);
    co_return entriesOf(listed);
}

QCoro::Task<QList<FilesetModel>> FakeServerApi::getFilesets(QList<qint64> filesetIds,
                                                            std::shared_ptr<CancelToken> token) {
    QStringList ids;
    for (const qint64 id : std::as_const(filesetIds))
        ids.append(QString::number(id));
    co_await answerFromState(Operation::filesets, withArguments(Operation::filesets, ids), token);
    // The answer follows the order of the ids asked for and leaves out unknown ones: asking for 5
    // and 9 when only 5 exists gives one entry.
    QList<const KioskFileset*> listed;
    for (const qint64 id : std::as_const(filesetIds))
        if (const KioskFileset* found = fileset(id))
            listed.append(found);
    co_return entriesOf(listed);
}

QCoro::Task<QList<FilesetCategoryModel>> FakeServerApi::getCategories() {
    co_await answerFromState(Operation::categories, operationName(Operation::categories), {});
    QList<FilesetCategoryModel> categories;
    // A state without a category response gives an empty list, not an error.
    if (m_state->categoryResponse)
        for (const KioskCategory& category : m_state->categoryResponse->categories)
            categories.append(kioskCategoryToCategoryModel(category));
    co_return categories;
}

QCoro::Task<FilesetDetailsModel> FakeServerApi::getFilesetDetails(qint64 filesetId,
                                                                  std::shared_ptr<CancelToken> token) {
    const QString request = withArguments(Operation::filesetDetails, {QString::number(filesetId)});
    co_await answerFromState(Operation::filesetDetails, request, token);
    const KioskFileset* found = fileset(filesetId);
    // Unlike getFilesets(), which skips an unknown id, asking for a single missing fileset is an
    // error.
    if (!found)
        throw ServerApiNotFoundException();
    co_return kioskFilesetAndStatusToDetailsModel(*found, m_trackers.installationStatus(filesetId));
}

QCoro::Task<GetUserNotificationsResponse> FakeServerApi::getUserNotifications(QString username) {
    // The user name only shows in the recorded request; the stored notifications are the same for
    // any user.
    const QString request = withArguments(Operation::userNotifications, {username});
    co_await answer(Operation::userNotifications, request, {});
    co_return GetUserNotificationsResponse(m_notifications);
}

QCoro::Task<> FakeServerApi::ackUserNotification(QString username, qint64 messageId) {
    const QString request = withArguments(Operation::ackUserNotification, {username, QString::number(messageId)});
    // An acknowledgement that was not sent or that failed leaves the list as it was, so the
    // notification is listed again.
    if (co_await send(Operation::ackUserNotification, request))
        m_notifications.notifications.removeIf([messageId](const auto& entry) { return entry.messageId == messageId; });
}

QCoro::Task<DesktopInformationModel> FakeServerApi::getDesktopGeneralInformation(std::shared_ptr<CancelToken> token) {
    // Answers without a controller state, so it works before the first report and for a locked
    // device.
    co_await answer(Operation::desktopInformation, operationName(Operation::desktopInformation), token);
    co_return DesktopInformationModel(m_desktopInformation);
}

QCoro::Task<InformationScreenModel> FakeServerApi::getGeneralInformation(std::shared_ptr<CancelToken> token) {
    // Unlike the desktop information, this waits for a controller state and fails when the device
    // check does.
    co_await answerFromState(Operation::generalInformation, operationName(Operation::generalInformation), token);
    co_return InformationScreenModel(m_generalInformation);
}

QCoro::Task<OrganizationInformationModel> FakeServerApi::getOrganizationInformation() {
    co_await answer(Operation::organizationInformation, operationName(Operation::organizationInformation), {});
    co_return OrganizationInformationModel(m_organizationInformation);
}

QCoro::Task<VppInvitesModel> FakeServerApi::getVppInvites(std::shared_ptr<CancelToken> token) {
    // The invitations are read after the state, the device check and any hold, so the test can
    // still replace them while the call waits.
    co_await answerFromState(Operation::vppInvites, operationName(Operation::vppInvites), token);
    co_return VppInvitesModel(m_vppInvites);
}

} // namespace kiosk::test
