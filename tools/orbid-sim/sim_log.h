// The simulator's log: one line per event on standard output, flushed at once so that a test or a
// script reading the pipe sees each event as it happens.
#pragma once

#include <QString>

namespace orbidsim {

void logLine(const QString& line);

} // namespace orbidsim
