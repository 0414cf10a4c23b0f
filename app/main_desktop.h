#pragma once

#include <QStringList>

namespace kiosk {

// The app's entry: brings the system up in order (configuration, logging, ...).
// Returns once start-up has been started; the caller runs the event loop.
void startApp(const QStringList& arguments);

} // namespace kiosk
