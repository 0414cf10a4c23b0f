#pragma once

// The periodic check for VPP invitations that the home screen runs: one check at the home screen's
// first frame (made even while the window is hidden), then one every 30 seconds while the window is
// visible. New answers go to the shared VppInvites holder, which the top bar's button and its
// popover follow.
//
// The home screen's state owns one and starts it once its page has been built.

#include "api/cancel_token.h"
#include "providers/vpp_invites.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

namespace kiosk {

class DesktopWindowManager;
class ServerApi;

class VppInvitationCheck : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kInterval{30000};

    // catalogueIsEmpty tells whether the home screen holds no fileset: only then does a failed check
    // become the screen's error. windowManager gives the root's current window wrapper; without one
    // the window counts as hidden.
    VppInvitationCheck(ServerApi& session, VppInvites& invites,
                       std::function<DesktopWindowManager*()> windowManager,
                       std::function<bool()> catalogueIsEmpty, std::chrono::milliseconds interval = kInterval,
                       QObject* parent = nullptr);
    ~VppInvitationCheck() override;

    // The first check, made even while the window is hidden, then the periodic timer. Runs once.
    void start();
    // The home screen goes away: no more checks, and the one in progress is cancelled.
    void stop();

    QCoro::Task<> _checkForVppInvitations(bool forceIfHidden = false);

signals:
    // A check failed (other than by cancellation or a locked device) while the catalogue was empty.
    void failedToFetchData();

private:
    void tick();
    // Connected to its server, our link up and the device enrolled; and the home screen still there.
    bool mayCheck() const;
    QCoro::Task<> check(bool forceIfHidden);

    ServerApi& m_session;
    VppInvites& m_invites;
    std::function<DesktopWindowManager*()> m_windowManager;
    std::function<bool()> m_catalogueIsEmpty;
    QTimer m_timer{this}; // a child, so its ticks can be watched (the tests count them)
    std::shared_ptr<CancelToken> m_cancelToken;
    bool m_started = false;
    bool m_stopped = false;
};

} // namespace kiosk
