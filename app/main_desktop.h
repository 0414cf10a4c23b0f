#pragma once

#include <QStringList>

#include <QCoro/QCoroTask>

namespace kiosk {

// Whether an argument list holds a switch: an argument must equal one of its forms exactly.
bool hasSilentSwitch(const QStringList& arguments);
bool hasVerifySwitch(const QStringList& arguments);

// The app's entry: configuration, logging, the daemon session, then either the headless
// verification run (which ends the event loop with exit code 0 or 1) or the window start-up.
QCoro::Task<> appMain(QStringList arguments);

} // namespace kiosk
