#pragma once

// The phone-layout test. The kiosk always uses its desktop layout, so both answer false; the
// asynchronous form first waits until the app's view has been laid out, which lets a caller wait
// for a window that was just shown.
//
//   co_await getIsPhoneAsync();   // returns once the window has a size

#include <QCoro/QCoroTask>

class QObject;

namespace kiosk {

bool getIsPhone(const QObject* context);
QCoro::Task<bool> getIsPhoneAsync();

} // namespace kiosk
