#pragma once

#include <QString>

namespace kiosk::host {

// Shown in square brackets in front of the host's own lines.
inline constexpr char logTag[] = "Velbrook Kiosk";

// Writes "[Velbrook Kiosk] " + message as one line to standard error, the host's log (the app's
// log file is set up by the app, which may not run at all in this process).
void logLine(const QString& message);

} // namespace kiosk::host
