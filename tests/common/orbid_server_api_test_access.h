#pragma once

// Feeds the session decoded messages without a socket, for tests and benchmarks.

#include "api/desktop/orbid_server_api.h"

namespace kiosk {

struct OrbidServerApiTestAccess {
    static void handleControllerState(OrbidServerApi& api, ControllerState state) {
        api._handleControllerState(std::move(state));
    }
    static void handleMessage(OrbidServerApi& api, const MsgWrapper& message) { api.handleMessage(message); }
    // As if the socket to the daemon were open (or closed).
    static void setSocketConnected(OrbidServerApi& api, bool connected) { api.m_socketConnected = connected; }
    // How many waits for the first controller state are pending.
    static qsizetype stateWaiters(const OrbidServerApi& api) { return api.m_stateReceived.waiterCount(); }
};

} // namespace kiosk
