#pragma once

// A real session connected over 127.0.0.1 to a FakeDaemon, for tests of what the session makes of
// the daemon's messages (its catalogue, its web requests).
//
//   ConnectedSession session;
//   QVERIFY(session.connected());
//   QVERIFY(session.deliver(state));     // the daemon sends a controller state; handled on return
//   co_await session.api->getFilesetsList();

#include "api/desktop/orbid_server_api.h"
#include "common/fake_daemon.h"
#include "services/app_configuration/mock_app_configuration_service.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace kiosk::test {

struct ConnectedSession {
    explicit ConnectedSession(OrbidAppConfiguration configuration = OrbidAppConfiguration::defaultConfiguration()) {
        daemon.listen();
        configuration.kioskPort = daemon.port();
        configurationService = std::make_unique<MockAppConfigurationService>(configuration);
        api = std::make_unique<OrbidServerApi>(*configurationService);
        // The session reports its new connection (appList) before anything the daemon sends.
        QSignalSpy updates(api.get(), &ServerApi::onUpdate);
        api->init();
        m_connected = daemon.waitForClient() && (!updates.isEmpty() || updates.wait(5000));
    }
    ~ConnectedSession() {
        if (api)
            QCoro::waitFor(api->disconnectFromOrbid());
    }
    ConnectedSession(const ConnectedSession&) = delete;
    ConnectedSession& operator=(const ConnectedSession&) = delete;

    bool connected() const { return m_connected; }

    // The daemon sends a controller state; true once the session has handled it.
    bool deliver(const ControllerState& state) {
        MsgWrapper message;
        message.msgType = MsgType::controllerState;
        message.controllerState = state;
        return send(message, &ServerApi::onUpdate);
    }
    // The daemon sends a client identity; true once the session has taken it.
    bool deliver(const Security& security) {
        MsgWrapper message;
        message.msgType = MsgType::security;
        message.security = security;
        return send(message, &OrbidServerApi::securityChanged);
    }

    FakeDaemon daemon;
    std::unique_ptr<MockAppConfigurationService> configurationService;
    std::unique_ptr<OrbidServerApi> api;

private:
    // Sends the message and waits for the session's signal that it was handled.
    template <typename Signal> bool send(const MsgWrapper& message, Signal handled) {
        QSignalSpy spy(api.get(), handled);
        daemon.send(message.toJsonText());
        return spy.wait(5000);
    }

    bool m_connected = false;
};

} // namespace kiosk::test
