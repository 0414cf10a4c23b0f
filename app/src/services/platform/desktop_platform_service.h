#pragma once

#include "services/platform/kiosk_platform_service.h"

namespace kiosk {

class NativeChannel;

// The platform as the host executable reports it over the native channel.
class DesktopPlatformService : public KioskPlatformService {
public:
    // The channel must outlive the service (both live as long as the process).
    explicit DesktopPlatformService(NativeChannel& channel) : m_channel(channel) {}

    // Fails with the channel's exceptions, or NativeChannelException when the host answers
    // with something that is no text.
    QCoro::Task<QString> getLoggedInUserName() override;

private:
    NativeChannel& m_channel;
};

} // namespace kiosk
