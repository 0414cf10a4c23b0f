#include "widgets/vpp/vpp_invitation_check.h"

#include "api/server_api.h"
#include "api/server_api_exception.h"
#include "services/window/desktop_window_manager.h"
#include "models/vpp_invites_model.h"
#include "utils/logging/logger.h"

namespace kiosk {

VppInvitationCheck::VppInvitationCheck(ServerApi& session, VppInvites& invites,
                                       std::function<DesktopWindowManager*()> windowManager,
                                       std::function<bool()> catalogueIsEmpty,
                                       std::chrono::milliseconds interval, QObject* parent)
    : QObject(parent), m_session(session), m_invites(invites), m_windowManager(std::move(windowManager)),
      m_catalogueIsEmpty(std::move(catalogueIsEmpty)) {
    m_timer.setInterval(interval);
    connect(&m_timer, &QTimer::timeout, this, &VppInvitationCheck::tick);
}

VppInvitationCheck::~VppInvitationCheck() {
    stop();
}

void VppInvitationCheck::start() {
    if (m_started || m_stopped)
        return;
    m_started = true;
    check(true);
    m_timer.start();
}

void VppInvitationCheck::stop() {
    // Set before the token is cancelled, so a check that resumes during cancel() already sees it.
    m_stopped = true;
    m_timer.stop();
    // The holder outlives the home screen: an answer that arrives after it is gone is not applied.
    if (m_cancelToken)
        m_cancelToken->cancel();
}

void VppInvitationCheck::tick() {
    // Cancelled before it is replaced, because afterwards stop() can reach only the newest token.
    if (m_cancelToken)
        m_cancelToken->cancel();
    m_cancelToken = m_session.newCancelToken();
    check(false);
}

// Neither caller awaits the returned task, so an exception leaving it would reach nobody; it ends
// here.
QCoro::Task<> VppInvitationCheck::check(bool forceIfHidden) {
    try {
        co_await _checkForVppInvitations(forceIfHidden);
    } catch (const std::exception& error) {
        // Not one of the session's failures: nothing to show, but it must not pass unnoticed.
        logger().e(QStringLiteral("VPP invitation check failed"), error);
    }
}

bool VppInvitationCheck::mayCheck() const {
    // No controller state yet, or one without an enrolled value, counts as not enrolled.
    const std::optional<ControllerState>& state = m_session.controllerState();
    return !m_stopped && m_session.connectionStatus() == ConnectionStatus::connected && state &&
           state->enrolled.value_or(false);
}

QCoro::Task<> VppInvitationCheck::_checkForVppInvitations(bool forceIfHidden) {
    QPointer<VppInvitationCheck> self(this);
    if (!forceIfHidden) {
        const QPointer<DesktopWindowManager> windowManager = m_windowManager();
        bool visible = false;
        if (windowManager)
            visible = co_await windowManager->isVisible();
        if (!self || !visible)
            co_return;
    }
    if (!mayCheck())
        co_return;

    ServerApi& session = m_session;
    VppInvites& invites = m_invites;
    try {
        VppInvitesModel answer = co_await session.getVppInvites(m_cancelToken);
        if (self && !self->m_stopped && answer != invites.current())
            invites.update(std::move(answer));
    } catch (const ServerApiCancelledException&) {
    } catch (const ServerApiDeviceLockedException&) {
        // The home screen's own load shows the locked-device dialog.
    } catch (const ServerApiException&) {
        // The held list stays; an empty kiosk shows the failure instead of an empty catalogue.
        if (self && !self->m_stopped && self->m_catalogueIsEmpty && self->m_catalogueIsEmpty())
            emit self->failedToFetchData();
    }
}

} // namespace kiosk
