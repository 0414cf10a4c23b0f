#include "api/server_api.h"

#include "api/server_api_exception.h"

namespace kiosk {

void checkDeviceAvailable(const std::optional<ControllerState>& state, DeviceLockedState& lockedState) {
    // A device that is not enrolled, or whose daemon is cut off from the server, is never
    // reported locked or missing from the controller state.
    if (!state || !state->enrolled.value_or(false) || !state->connected.value_or(false))
        return;
    if (state->lockedStatus.value_or(false)) {
        lockedState.locked = true;
        throw ServerApiDeviceLockedException();
    }
    lockedState.locked = false;
    if (state->trackingState == TrackingState::missing)
        throw ServerApiDeviceMissingException();
}

} // namespace kiosk
