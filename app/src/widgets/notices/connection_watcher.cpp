/*
 * Reduces the session's connection status and controller state to a small snapshot, and derives
 * from it the banner, the error text and the guard around actions that need a connection.
 * ConnectionWatcher keeps the last snapshot for QML and announces only real changes, while
 * ConnectionErrorModalState reads one snapshot for its text and then waits for the connection to
 * return. Both take the session from the registry in componentComplete(), which has to run before
 * their other session work.
 */
#include "widgets/notices/connection_watcher.h"

#include "gen_l10n/app_localizations.h"
#include "services/registry/service_registry.h"
#include "widgets/notices/open_dialog.h"

namespace kiosk {

QString connectionStatusName(ConnectionStatus status) {
    switch (status) {
    case ConnectionStatus::connected:
        return QStringLiteral("connected");
    case ConnectionStatus::notConnected:
        return QStringLiteral("notConnected");
    case ConnectionStatus::notConnectedToORBID:
        return QStringLiteral("notConnectedToORBID");
    }
    Q_UNREACHABLE();
}

// An absent enrolled flag counts as not enrolled; stateKnown keeps that apart from no state having
// arrived.
ConnectionSnapshot ConnectionSnapshot::of(const ServerApi& session) {
    const auto& state = session.controllerState();
    return {session.connectionStatus(), state.has_value(), state && state->enrolled.value_or(false)};
}

bool ConnectionSnapshot::bannerShown() const {
    return status != ConnectionStatus::connected || (stateKnown && !enrolled);
}

// Not being enrolled outranks the session status: a connected session with a known, unenrolled
// state yields notConnected, but with no state yet it stays connected and no banner shows.
ConnectionStatus ConnectionSnapshot::bannerStatus() const {
    return stateKnown && !enrolled ? ConnectionStatus::notConnected : status;
}

bool ConnectionSnapshot::clientLinkDown() const {
    // notConnectedToORBID already means that the known state says the daemon is connected.
    return stateKnown && enrolled && status == ConnectionStatus::notConnectedToORBID;
}

QString ConnectionSnapshot::connectionErrorText() const {
    return clientLinkDown() ? translate().clientConnectionFailed()
                            : translate().serverConnectionFailedCheckInternet();
}

void checkConnection(const QObject* context, const std::function<void()>& action) {
    if (ServiceRegistry::of(context).serverApi().connectionStatus() == ConnectionStatus::connected) {
        action();
        return;
    }
    Navigator::DialogOptions options;
    openDialog(context, Navigator::ConnectionErrorDialog, {}, options);
}

void ConnectionWatcher::componentComplete() {
    m_session = &ServiceRegistry::of(this).serverApi();
    connect(m_session, &ServerApi::onUpdate, this, [this](ServerUpdate update) {
        if (update == ServerUpdate::appList)
            refresh();
    });
    refresh();
}

bool ConnectionWatcher::checkConnection() {
    bool connected = false;
    // The qualifier is needed because the member hides the free function. The action runs before
    // that call returns, so the captured local is still alive.
    kiosk::checkConnection(this, [&connected] { connected = true; });
    return connected;
}

void ConnectionWatcher::refresh() {
    const ConnectionSnapshot snapshot = ConnectionSnapshot::of(*m_session);
    if (snapshot.status == m_snapshot.status && snapshot.stateKnown == m_snapshot.stateKnown &&
        snapshot.enrolled == m_snapshot.enrolled)
        return;
    m_snapshot = snapshot;
    emit changed();
}

QString ConnectionErrorModalState::okText() const {
    return translate().ok();
}

void ConnectionErrorModalState::componentComplete() {
    m_session = &ServiceRegistry::of(this).serverApi();
    // Read once: later updates can close the dialog but do not rewrite its text.
    m_text = ConnectionSnapshot::of(*m_session).connectionErrorText();
    emit textChanged();
    // Ends with this object, which the dialog owns, however the dialog goes away.
    m_refreshSubscription = connect(m_session, &ServerApi::onUpdate, this, &ConnectionErrorModalState::onUpdate);
}

void ConnectionErrorModalState::onUpdate(ServerUpdate update) {
    if (update != ServerUpdate::appList || m_session->connectionStatus() != ConnectionStatus::connected)
        return;
    // Dropped before the pop, so a further update while the route closes cannot ask for a second
    // pop.
    disconnect(m_refreshSubscription);
    // Walks up from this object to the dialog route that holds it.
    Navigator::of(this).popRouteOf(this);
}

} // namespace kiosk
