#pragma once

#include <QStringList>

#include <QCoro/QCoroTask>

namespace kiosk {

class NativeChannel;

// Whether an argument list holds a switch: an argument must equal one of its forms exactly.
bool hasSilentSwitch(const QStringList& arguments);
bool hasVerifySwitch(const QStringList& arguments);

// The app's entry: configuration, logging, the daemon session, then either the headless
// verification run (which ends the event loop with exit code 0 or 1) or the window start-up.
// The channel to the host lives as long as the process; none when no host is present.
QCoro::Task<> appMain(QStringList arguments, NativeChannel* hostChannel);

} // namespace kiosk
