/*
 * Encodes a line as UTF-8 and writes it through C stdio, newline added.
 */
#include "sim_log.h"

#include <cstdio>

namespace orbidsim {

void logLine(const QString& line) {
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace orbidsim
