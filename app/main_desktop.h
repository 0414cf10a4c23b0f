#pragma once

#include <QStringList>

#include <QCoro/QCoroTask>

class QQuickWindow;

namespace kiosk {

class NativeChannel;

// Whether an argument list holds a switch: an argument must equal one of its forms exactly.
bool hasSilentSwitch(const QStringList& arguments);
bool hasVerifySwitch(const QStringList& arguments);

// Answers the host's calls on the channel: "showMainWindow" brings the window forward; any other
// method does nothing. Without a channel (no host) it does nothing.
void installHostChannelHandler(NativeChannel* hostChannel, QQuickWindow* window);

// The app's entry: configuration, logging, the daemon session, then either the headless
// verification run (which ends the event loop with exit code 0 or 1) or the window start-up.
// The channel to the host lives as long as the process; none when no host is present.
QCoro::Task<> appMain(QStringList arguments, NativeChannel* hostChannel);

} // namespace kiosk
