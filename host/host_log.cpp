/*
 * Writes the host's log lines, flushing so each appears at once.
 */
#include "host_log.h"

#include <cstdio>

namespace kiosk::host {

void logLine(const QString& message) {
    std::fprintf(stderr, "[%s] %s\n", logTag, message.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace kiosk::host
