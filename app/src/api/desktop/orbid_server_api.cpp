#include "api/desktop/orbid_server_api.h"

#include "api/desktop/convert_types.h"
#include "api/server_api_exception.h"

#include <QCoro/QCoroTimer>
#include <QThreadPool>
#include <QTimer>

namespace kiosk {

namespace {

const QString daemonHost = QStringLiteral("localhost");

template <MsgType Type> MsgWrapper filesetRequest(const KioskFileset& fileset) {
    MsgWrapper message;
    message.msgType = Type;
    FilesetsRequest<Type> request;
    request.filesets = {fileset};
    if constexpr (Type == MsgType::installReq)
        message.installReq = std::move(request);
    else if constexpr (Type == MsgType::uninstallReq)
        message.uninstallReq = std::move(request);
    else
        message.reinstallReq = std::move(request);
    return message;
}

// Opens the connection; true once connected, false when the attempt failed or was aborted.
QCoro::Task<bool> connectSocket(QTcpSocket& socket, quint16 port) {
    auto settled = std::make_shared<CompletionSignal>();
    const auto settle = [settled] { settled->complete(); };
    const QMetaObject::Connection onConnected =
        QObject::connect(&socket, &QAbstractSocket::connected, settle);
    // An abort ends the attempt without an error signal; the state change covers it and errors alike.
    const QMetaObject::Connection onError = QObject::connect(
        &socket, &QAbstractSocket::stateChanged, [settle](QAbstractSocket::SocketState state) {
            if (state == QAbstractSocket::UnconnectedState)
                settle();
        });
    socket.connectToHost(daemonHost, port);
    if (socket.state() != QAbstractSocket::UnconnectedState)
        co_await settled->wait();
    QObject::disconnect(onConnected);
    QObject::disconnect(onError);
    co_return socket.state() == QAbstractSocket::ConnectedState;
}

// Lets a state go on a pool thread: its thousands of records are shared with the next state, so
// letting go of them is only reference counting, but of every text of every record.
void releaseElsewhere(std::optional<ControllerState> state) {
    if (!state || state->fileset.size() < 1000)
        return;
    QThreadPool::globalInstance()->start([state = std::move(state)]() mutable { state.reset(); });
}

} // namespace

struct OrbidServerApi::Connection {
    explicit Connection(OrbidFrameSink& downstream)
        : socket(new QTcpSocket), writer(new FrameWriter(*socket, socket)), sink(downstream) {}
    ~Connection() {
        // We may be inside one of the socket's own signals: let the event loop delete it.
        socket->deleteLater();
    }

    QTcpSocket* socket;
    FrameWriter* writer; // child of the socket
    OrbidFrameParserSink sink;
    // Completed when this connection's read phase is over: closed by the daemon, a read error,
    // a broken frame header, or a stop request.
    CompletionSignal ended;
    // A whole frame came in, readable or not.
    bool deliveredFrame = false;
};

OrbidServerApi::OrbidServerApi(AppConfigurationService<OrbidAppConfiguration>& configurationService,
                               OrbidSessionTiming timing)
    : m_configurationService(configurationService), m_timing(timing),
      m_log(getPrefixLogger(QStringLiteral("[ORBID] "))),
      m_statusAdjuster(timing.requestStallLimit, [this](qint64 filesetId) { onRequestTimedOut(filesetId); }),
      m_pendingRequests(timing.responseTimeLimit) {}

OrbidServerApi::~OrbidServerApi() {
    // The connection loop ends here, while the members it uses still exist: a connect attempt
    // aborted later, with the socket's deletion, would resume it in freed memory.
    if (!m_connectionLoop)
        return;
    m_destroying = true;
    requestStop();
}

void OrbidServerApi::init() {
    m_configurationSubscription = m_configurationService.onUpdate(
        [this](const OrbidAppConfiguration& configuration) { m_configuration = configuration; });
    m_connectionLoop.emplace(_connectToOrbid());
}

QCoro::Task<> OrbidServerApi::waitForOrbidConnection() {
    co_await m_stateReceived.wait();
}

QCoro::Task<> OrbidServerApi::disconnectFromOrbid() {
    if (!m_connectionLoop)
        co_return;
    requestStop();
    co_await *m_connectionLoop;
    m_connectionLoop.reset();
    m_stopRequested = false;
}

void OrbidServerApi::requestStop() {
    m_stopRequested = true;
    m_decodeWorker.discardPending(); // the frames not handled yet stay unread
    if (m_reconnectWait)
        m_reconnectWait->complete();
    if (m_connection) {
        if (m_connection->socket->state() == QAbstractSocket::ConnectedState)
            m_connection->ended.complete();
        else
            m_connection->socket->abort(); // a connect attempt in progress fails at once
    }
}

ConnectionStatus OrbidServerApi::connectionStatus() const {
    if (!m_controllerState || !m_controllerState->connected.value_or(false))
        return ConnectionStatus::notConnected;
    return m_socketConnected ? ConnectionStatus::connected : ConnectionStatus::notConnectedToORBID;
}

const KioskFileset* OrbidServerApi::cachedFileset(qint64 filesetId) const {
    const auto index = m_filesetIndex.constFind(filesetId);
    return index == m_filesetIndex.cend() ? nullptr : &m_filesets[*index];
}

FilesetInstallationStatusModel& OrbidServerApi::installationStatus(qint64 filesetId) {
    return m_statusAdjuster.installationStatus(filesetId);
}

std::shared_ptr<CancelToken> OrbidServerApi::newCancelToken() {
    return std::make_shared<OrbidApiCancelToken>();
}

QCoro::Task<> OrbidServerApi::stateReceivedOrCancelled(std::shared_ptr<CancelToken> token) {
    co_await awaitableOrCancelled(token, m_stateReceived.wait());
    checkDeviceAvailable(m_controllerState, *m_deviceLockedState);
}

QCoro::Task<> OrbidServerApi::securityReceivedOrCancelled(std::shared_ptr<CancelToken> token) {
    co_await awaitableOrCancelled(token, m_securityReceived.wait());
}

// ---- the connection loop ----

QCoro::Task<> OrbidServerApi::_connectToOrbid() {
    const QPointer<OrbidServerApi> self(this);
    while (!m_stopRequested) {
        const OrbidAppConfiguration configuration = co_await getConfiguration();
        if (!self)
            co_return; // the session went while the configuration was read
        m_log.i(QStringLiteral("Connecting to orbid at %1:%2").arg(daemonHost).arg(configuration.kioskPort));

        m_connection = std::make_unique<Connection>(static_cast<OrbidFrameSink&>(*this));
        QTcpSocket* socket = m_connection->socket;
        bool connected = false;
        QString failure = QStringLiteral("invalid port %1").arg(configuration.kioskPort);
        if (configuration.kioskPort > 0 && configuration.kioskPort <= 65535) {
            connected = co_await connectSocket(*socket, quint16(configuration.kioskPort));
            failure = socket->errorString();
        }
        if (!connected) {
            if (!m_stopRequested) // a stop aborts the attempt; that is no failure
                m_log.e(QStringLiteral("Failed to connect to orbid, retrying in 3 seconds"),
                        SocketException(failure));
            m_connection.reset();
            co_await waitBeforeReconnect();
            continue;
        }

        m_socketConnected = true;
        catalogueChanged(std::nullopt);
        addToStreamIfListening(ServerUpdate::userNotifications);
        m_log.i(QStringLiteral("Connected to orbid"));

        Connection* connection = m_connection.get();
        const auto readAvailable = [connection] {
            if (!connection->ended.isCompleted())
                connection->sink.add(connection->socket->readAll());
        };
        connect(socket, &QIODevice::readyRead, this, readAvailable);
        connect(socket, &QAbstractSocket::disconnected, this, [connection] { connection->ended.complete(); });
        connect(socket, &QAbstractSocket::errorOccurred, this,
                [this, connection](QAbstractSocket::SocketError error) {
                    if (error != QAbstractSocket::RemoteHostClosedError && !connection->ended.isCompleted())
                        m_log.e(QStringLiteral("Failed to read message from orbid"),
                                SocketException(connection->socket->errorString()));
                    connection->ended.complete();
                });
        if (!m_stopRequested && socket->state() == QAbstractSocket::ConnectedState) {
            readAvailable(); // bytes that came with the connect itself
            co_await connection->ended.wait();
            // The frames that came before the end are handled first, in order.
            co_await m_decodeWorker.drained();
            // Leave the socket's or the sink's call stack before tearing them down (a session
            // being destroyed is in neither, and cannot wait).
            if (!m_destroying)
                co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        }
        const bool deliveredFrame = connection->deliveredFrame;
        closeConnection();
        // A peer that closes before a whole frame came, or sends a broken header, would have the
        // kiosk reconnect as fast as it accepts: such a connection counts as a failed connect.
        // One that delivered a frame (a state) is followed by a new connection at once.
        if (!deliveredFrame)
            co_await waitBeforeReconnect();
    }
}

QCoro::Task<> OrbidServerApi::waitBeforeReconnect() {
    if (m_stopRequested)
        co_return;
    auto wait = std::make_shared<CompletionSignal>();
    m_reconnectWait = wait;
    // A stop request ends the wait early, so a stopped kiosk does not linger for the delay.
    QTimer::singleShot(m_timing.reconnectDelay, this, [wait] { wait->complete(); });
    co_await wait->wait();
    m_reconnectWait.reset();
}

void OrbidServerApi::closeConnection() {
    QTcpSocket* socket = m_connection->socket;
    QObject::disconnect(socket, nullptr, this, nullptr);
    socket->abort(); // without waiting; sends still waiting for a flush fail now
    m_connection->sink.close();
    m_decodeWorker.discardPending();
    m_connection.reset();
    m_socketConnected = false;
    {
        const FilesetInstallationStatusAdjuster::Batch batch(m_statusAdjuster);
        for (const KioskFileset& fileset : std::as_const(m_filesets))
            installationStatus(fileset.filesetRevisionId).resetPendingOperation();
    }
    // The reset statuses are set again by the whole of the next state, not only by what it changes.
    m_decodedState = 0;
    m_statusesToUpdate.clear();
    catalogueChanged(std::nullopt);
    m_log.i(QStringLiteral("Orbid socket closed, reconnecting"));
}

// ---- incoming messages ----

void OrbidServerApi::onMessage(const QByteArray& payload) {
    m_connection->deliveredFrame = true;
    // After a stop request the rest of the chunk is left unread.
    if (m_stopRequested || m_connection->ended.isCompleted())
        return;
    m_decodeWorker.decode(payload);
}

void OrbidServerApi::onDecoded(DecodedFrame frame) {
    if (m_stopRequested || !m_connection)
        return;
    if (frame.error) {
        // One unreadable message must not cost the connection: skip it and read on.
        if (dynamic_cast<const InvalidMessage*>(frame.error.get())) {
            m_log.e(frame.error->message());
            m_log.e(QStringLiteral("Failed to parse message: ") + frame.error->toString());
        } else {
            m_log.e(QStringLiteral("Failed to decode message from orbid, skipping it"), *frame.error);
        }
        return;
    }
    handleMessage(std::move(*frame.message), frame.filesetChanges);
    if (m_stopRequested)
        m_connection->ended.complete();
}

void OrbidServerApi::onError(const KioskException& error) {
    // A broken frame header means the stream can no longer be followed, so the connection is
    // closed and made afresh.
    if (dynamic_cast<const InvalidFrameLength*>(&error))
        m_connection->ended.complete();
}

void OrbidServerApi::handleMessage(MsgWrapper message, const std::optional<DecodedFilesetChanges>& changes) {
    m_log.v([&] { return QStringLiteral("MsgWrapper ") + enumLogText(std::optional(message.msgType)); });
    switch (message.msgType) {
    case MsgType::controllerState:
        if (!message.controllerState) {
            m_log.e(QStringLiteral("Received controllerState message without state, ignoring"));
            return;
        }
        _handleControllerState(std::move(*message.controllerState), changes);
        return;
    case MsgType::security:
        if (!message.security) {
            m_log.e(QStringLiteral("Received security message without its body, ignoring"));
            return;
        }
        m_security = message.security;
        m_httpClient.setIdentity(*message.security);
        emit securityChanged();
        m_securityReceived.complete();
        return;
    case MsgType::getUserNotificationsResp:
        if (!message.getUserNotificationsResp) {
            m_log.e(QStringLiteral("Received getUserNotificationsResponse without its body, ignoring"));
            return;
        }
        try {
            m_pendingRequests.handleResponse(message.getUserNotificationsResp->requestId,
                                             *message.getUserNotificationsResp);
        } catch (const RequestNotFoundException&) {
            m_log.e(QStringLiteral(
                "Received getUserNotificationsResponse without a pending request, discarding"));
        }
        return;
    case MsgType::newUserNotifications:
        addToStreamIfListening(ServerUpdate::userNotifications);
        return;
    case MsgType::clientStatusResp:
        if (!message.clientStatusResp) {
            m_log.e(QStringLiteral("Received clientStatusResponse without its body, ignoring"));
            return;
        }
        try {
            m_pendingRequests.handleResponse(message.clientStatusResp->requestId, *message.clientStatusResp);
        } catch (const RequestNotFoundException&) {
            m_log.e(QStringLiteral("Received clientStatusResponse without a pending request, discarding"));
        }
        return;
    default:
        m_log.e(QStringLiteral("Received unexpected message type: ") +
                enumLogText(std::optional(message.msgType)) + QStringLiteral(", ignoring"));
        return;
    }
}

void OrbidServerApi::_handleControllerState(ControllerState state,
                                            const std::optional<DecodedFilesetChanges>& changes) {
    const std::optional<QList<qsizetype>> changedPlaces = this->changedPlaces(state, changes);
    m_decodedState = changes ? changes->state : 0;
    std::optional<ControllerState> previous = std::exchange(m_controllerState, std::move(state));
    const ControllerState& stored = *m_controllerState;
    m_log.v([&] { return QStringLiteral("Received ControllerState: ") + stored.toLogText(); });

    if (changedPlaces) {
        // The same filesets in the same places: the index stands, and only the filesets whose
        // records changed (or whose trackers the kiosk changed) need their statuses updated.
        m_filesets = stored.fileset;
        QList<qsizetype> places = *changedPlaces;
        for (const qint64 id : std::as_const(m_statusesToUpdate)) {
            if (const auto place = m_filesetIndex.constFind(id); place != m_filesetIndex.cend())
                places.append(*place);
        }
        // The decoder's places are in order already.
        if (!m_statusesToUpdate.isEmpty()) {
            std::sort(places.begin(), places.end());
            places.erase(std::unique(places.begin(), places.end()), places.end());
        }
        m_statusesToUpdate.clear();
        // previous holds the records of the version before, which the listeners have read.
        CatalogueChange change;
        {
            const FilesetInstallationStatusAdjuster::Batch batch(m_statusAdjuster);
            for (const qsizetype place : std::as_const(places)) {
                const KioskFileset& fileset = stored.fileset.at(place);
                const bool sameEntry = FilesetModelCache::sameEntry(previous->fileset.at(place), fileset);
                (sameEntry ? change.statusIds : change.filesetIds).append(fileset.filesetRevisionId);
                _updateStatus(fileset, *m_trackerOfPlace[size_t(place)]);
            }
        }
        releaseElsewhere(std::move(previous));
        catalogueChanged(std::move(change));
        m_stateReceived.complete();
        return;
    }

    // A state from a daemon that is connected to its server is the whole catalogue; while it is
    // cut off, states only add to the last complete catalogue.
    if (stored.connected.value_or(false)) {
        replaceFilesets(stored.fileset);
    } else {
        m_filesetsAreState = false;
        for (const KioskFileset& fileset : stored.fileset)
            storeFileset(fileset);
    }
    updateEntryLookups();
    m_statusesToUpdate.clear();
    m_trackerOfPlace.clear();
    if (m_filesetsAreState)
        m_trackerOfPlace.reserve(size_t(stored.fileset.size()));
    {
        const FilesetInstallationStatusAdjuster::Batch batch(m_statusAdjuster);
        for (const KioskFileset& fileset : stored.fileset) {
            m_log.v([&] {
                return QStringLiteral("Fileset (%1, %2, %3)")
                    .arg(fileset.filesetRevisionId)
                    .arg(fileset.kioskInfo.title().value_or(QStringLiteral("null")),
                         enumLogText(std::optional(fileset.status)));
            });
            m_log.v([&] {
                return QStringLiteral("Installability (%1, %2, %3)")
                    .arg(enumLogText(fileset.installability), enumLogText(fileset.uninstallability),
                         enumLogText(fileset.reinstallability));
            });
            FilesetInstallationStatusModel& model = installationStatus(fileset.filesetRevisionId);
            if (m_filesetsAreState)
                m_trackerOfPlace.push_back(&model);
            _updateStatus(fileset, model);
        }
    }
    releaseElsewhere(std::move(previous));
    // Listeners first: a screen whose load waits for the first state then takes this state once,
    // in that load, instead of loading it a second time for the event.
    catalogueChanged(std::nullopt);
    m_stateReceived.complete();
}

std::optional<QList<qsizetype>>
OrbidServerApi::changedPlaces(const ControllerState& state, const std::optional<DecodedFilesetChanges>& changes) const {
    // The per-fileset log lines of a state are written for every fileset.
    if (!changes || changes->previousState == 0 || changes->previousState != m_decodedState ||
        !m_filesetsAreState || !m_controllerState || LogWriter::isLoggable(LogLevel::Finest))
        return std::nullopt;
    // Statuses follow the connection, and the entries the profiles and categories.
    if (connectionStatus() != ConnectionStatus::connected || !state.connected.value_or(false) ||
        state.profiles != m_controllerState->profiles || state.categoryResponse != m_controllerState->categoryResponse)
        return std::nullopt;
    if (changes->previousCount != m_filesets.size() || state.fileset.size() != m_filesets.size())
        return std::nullopt;
    for (const qsizetype place : changes->positions) {
        if (state.fileset.at(place).filesetRevisionId != m_filesets.at(place).filesetRevisionId)
            return std::nullopt;
    }
    return changes->positions;
}

void OrbidServerApi::catalogueChanged(std::optional<CatalogueChange> changed) {
    m_lastCatalogueChange = std::move(changed);
    if (m_lastCatalogueChange)
        m_lastCatalogueChange->since = m_catalogueVersion;
    ++m_catalogueVersion;
    addToStreamIfListening(ServerUpdate::appList);
}

void OrbidServerApi::updateEntryLookups() {
    m_profileIds.clear();
    m_categoryNames.clear();
    for (const ModelProfile& profile : m_controllerState->profiles)
        m_profileIds.insert(profile.fsId);
    if (m_controllerState->categoryResponse)
        for (const KioskCategory& category : m_controllerState->categoryResponse->categories)
            m_categoryNames.insert(category.id, category.name); // a later category with the same id wins
}

void OrbidServerApi::replaceFilesets(const QList<KioskFileset>& filesets) {
    m_filesetIndex.clear();
    m_filesetIndex.reserve(filesets.size());
    for (qsizetype index = 0; index < filesets.size(); ++index) {
        if (m_filesetIndex.contains(filesets[index].filesetRevisionId)) {
            // A fileset listed twice: each one after the first updates it in its place.
            m_filesets.clear();
            m_filesetIndex.clear();
            for (const KioskFileset& fileset : filesets)
                storeFileset(fileset);
            m_filesetsAreState = false;
            return;
        }
        m_filesetIndex.insert(filesets[index].filesetRevisionId, index);
    }
    m_filesets = filesets; // shared with the state, not copied
    m_filesetsAreState = true;
}

void OrbidServerApi::storeFileset(const KioskFileset& fileset) {
    const auto index = m_filesetIndex.constFind(fileset.filesetRevisionId);
    if (index != m_filesetIndex.cend()) {
        m_filesets[*index] = fileset; // an update keeps the fileset's place
        return;
    }
    m_filesetIndex.insert(fileset.filesetRevisionId, m_filesets.size());
    m_filesets.append(fileset);
}

void OrbidServerApi::_updateStatus(const KioskFileset& fileset, FilesetInstallationStatusModel& model) {
    if (connectionStatus() != ConnectionStatus::connected) {
        model.resetPendingOperation();
        return;
    }
    FilesetStatus newStatus = filesetStatusFromWire(fileset.status);
    if (model.status() == FilesetStatus::pendingInstallation &&
        fileset.status == KioskFilesetStatus::appStoreLicenseAssociated) {
        // The store licence has just been assigned: the installation can go ahead now.
        installFileset(fileset.filesetRevisionId);
        newStatus = FilesetStatus::pendingInstallation;
    }
    model.updateStatus(newStatus, fileset.errorMessage, fileset.progress);
}

void OrbidServerApi::onRequestTimedOut(qint64 filesetId) {
    m_log.w(QStringLiteral("No news from orbid about the request for fileset %1 for %2 s: it timed out")
                .arg(filesetId)
                .arg(std::chrono::duration_cast<std::chrono::seconds>(m_timing.requestStallLimit).count()));
    // The screens reload and announce the timeout like any other outcome.
    catalogueChanged(CatalogueChange{.statusIds = {filesetId}});
}

// ---- outgoing messages ----

QCoro::Task<> OrbidServerApi::_sendMessage(MsgWrapper message, std::function<void()> followUp) {
    if (!m_socketConnected) {
        m_log.e(QStringLiteral("Cannot send message to orbid as it is not connected"));
        co_return;
    }
    // The send may finish after the session is gone (its connection's socket is deleted later):
    // then nothing of the session may be touched, and the caller must not go on to wait for an answer.
    const QPointer<OrbidServerApi> self(this);
    const PrefixLogger log = m_log;
    bool sent = true;
    try {
        co_await m_connection->writer->send(message);
    } catch (const FrameWriteException& error) {
        log.e(QStringLiteral("Failed to write message to orbid"), error);
        sent = false;
    }
    if (!self)
        throw ServerApiException(QStringLiteral("The session ended"));
    if (sent && followUp)
        followUp();
}

QCoro::Task<> OrbidServerApi::sendFilesetRequest(qint64 filesetId, QString logText,
                                                 MsgWrapper (*makeMessage)(const KioskFileset&),
                                                 void (FilesetInstallationStatusModel::*followUp)()) {
    m_log.v(logText);
    const KioskFileset* fileset = cachedFileset(filesetId);
    if (!fileset)
        throw ServerApiException(QStringLiteral("fileset (id:%1) not found").arg(filesetId));
    co_await _sendMessage(makeMessage(*fileset), [this, filesetId, followUp] {
        (installationStatus(filesetId).*followUp)();
        m_statusesToUpdate.insert(filesetId);
    });
}

QCoro::Task<std::optional<QString>> OrbidServerApi::installFileset(qint64 filesetId) {
    co_await sendFilesetRequest(filesetId, QStringLiteral("Installing fileset %1...").arg(filesetId),
                                &filesetRequest<MsgType::installReq>,
                                &FilesetInstallationStatusModel::requestInstallation);
    co_return std::nullopt;
}

QCoro::Task<> OrbidServerApi::uninstallFileset(qint64 filesetId) {
    return sendFilesetRequest(filesetId, QStringLiteral("Uninstalling fileset %1...").arg(filesetId),
                              &filesetRequest<MsgType::uninstallReq>,
                              &FilesetInstallationStatusModel::requestUninstallation);
}

QCoro::Task<> OrbidServerApi::reinstallFileset(qint64 filesetId) {
    return sendFilesetRequest(filesetId, QStringLiteral("Re-installing fileset %1...").arg(filesetId),
                              &filesetRequest<MsgType::reinstallReq>,
                              &FilesetInstallationStatusModel::requestInstallation);
}

QCoro::Task<OrbidAppConfiguration> OrbidServerApi::getConfiguration() {
    if (!m_configuration) {
        const QPointer<OrbidServerApi> self(this);
        OrbidAppConfiguration read = co_await m_configurationService.getConfiguration();
        if (!self)
            co_return read;
        // A record the subscription delivered during the read is newer than the one read.
        if (!m_configuration)
            m_configuration = std::move(read);
    }
    // A copy: QCoro moves whatever co_return is given, which would empty the kept record.
    co_return OrbidAppConfiguration(*m_configuration);
}

QCoro::Task<> OrbidServerApi::verifyDevice() {
    MsgWrapper message;
    message.msgType = MsgType::verifyReq;
    co_await _sendMessage(std::move(message), {});
}

QCoro::Task<GetUserNotificationsResponse> OrbidServerApi::getUserNotifications(QString username) {
    m_log.v(
        [&] { return QStringLiteral("Requesting available user notifications for %1...").arg(username); });
    // Without the daemon nothing is sent, so no answer can come: waiting out the answer time
    // limit would only hold up the refresh that the connection queues when it comes back.
    if (!m_socketConnected)
        throw ServerApiException(QStringLiteral("Not connected to orbid"));
    const qint64 requestId = m_pendingRequests.newRequest();
    MsgWrapper message;
    message.msgType = MsgType::getUserNotificationsReq;
    message.getUserNotificationsReq = GetUserNotificationsRequest{requestId, std::move(username)};
    co_await _sendMessage(std::move(message), {});
    co_return co_await m_pendingRequests.waitForResponse<GetUserNotificationsResponse>(requestId);
}

QCoro::Task<> OrbidServerApi::ackUserNotification(QString username, qint64 messageId) {
    m_log.v([&] {
        return QStringLiteral("Sending ACK to user notification #%1 for %2...").arg(messageId).arg(username);
    });
    MsgWrapper message;
    message.msgType = MsgType::ackUserNotificationReq;
    message.ackUserNotificationReq = AckUserNotificationRequest{std::move(username), messageId};
    co_await _sendMessage(std::move(message), {});
}

QCoro::Task<QJsonObject> OrbidServerApi::_fetchClientStatus() {
    const qint64 requestId = m_pendingRequests.newRequest();
    MsgWrapper message;
    message.msgType = MsgType::clientStatusReq;
    message.clientStatusReq = ClientStatusRequest{requestId};
    co_await _sendMessage(std::move(message), {});
    const auto response = co_await m_pendingRequests.waitForResponse<ClientStatusResponse>(requestId);
    co_return response.clientStatus;
}

} // namespace kiosk
