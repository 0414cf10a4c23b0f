#pragma once

#include <QStringList>

#include <QCoro/QCoroTask>

class QQuickWindow;

namespace kiosk {

class NativeChannel;

// Whether an argument list holds a switch: an argument must equal one of its forms exactly.
bool hasSilentSwitch(const QStringList& arguments);
bool hasVerifySwitch(const QStringList& arguments);

// The app's entry: configuration, logging, the daemon session, then either the headless
// verification run (which ends the event loop with exit code 0 or 1) or the window start-up.
// The channel to the host lives as long as the process; none when no host is present.
QCoro::Task<> appMain(QStringList arguments, NativeChannel* hostChannel);

// The kiosk's window once its root screen has been started in it; none before. For the tools and
// tests that start the app in their own process.
QQuickWindow* startedKioskWindow();

} // namespace kiosk
