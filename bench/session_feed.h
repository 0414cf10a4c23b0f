#pragma once

// Feeds the session decoded controller states without a socket, so that a benchmark measures what
// the session does with a state and nothing of the link.

#include "api/desktop/orbid_server_api.h"

namespace kiosk {

struct SessionFeed {
    // As if the socket to the daemon were open: the trackers follow the states.
    static void setSocketConnected(OrbidServerApi& api, bool connected) { api.m_socketConnected = connected; }
    static void handleControllerState(OrbidServerApi& api, ControllerState state) {
        api._handleControllerState(std::move(state));
    }
    static void handleMessage(OrbidServerApi& api, MsgWrapper message,
                              const std::optional<DecodedFilesetChanges>& changes = {}) {
        api.handleMessage(std::move(message), changes);
    }
};

} // namespace kiosk
