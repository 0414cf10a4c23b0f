#pragma once

#include <QString>

#include <QCoro/QCoroTask>

namespace kiosk {

// What the kiosk asks of the platform it runs on.
class KioskPlatformService {
public:
    virtual ~KioskPlatformService() = default;

    // The login name of the user running the kiosk.
    virtual QCoro::Task<QString> getLoggedInUserName() = 0;
};

} // namespace kiosk
