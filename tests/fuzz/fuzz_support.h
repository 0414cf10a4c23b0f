#pragma once

// What the harnesses share. Each harness defines LLVMFuzzerTestOneInput; libFuzzer drives it in
// the fuzz build (-DKIOSK_FUZZ=ON), replay_main.cpp feeds it the committed corpus in the ordinary
// build. A property that does not hold calls fuzzFailure, which aborts, so both drivers report it.

#include "utils/logging/logger.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <simdjson.h>

namespace kiosk::fuzz {

[[noreturn]] inline void fuzzFailure(const char* property, const QByteArray& detail = {}) {
    std::fprintf(stderr, "fuzz property violated: %s\n%s\n", property, detail.constData());
    std::abort();
}

// Every log line is built (its text is part of what the input reaches) but none is written:
// no appender is attached in a harness.
inline void logEverything() {
    static const bool once = (setLogThreshold(LogLevel::All), true);
    (void)once;
}

// The input as bytes with the padding simdjson reads past the end, the way the frame reader
// hands payloads to the parser.
inline QByteArray paddedCopy(const uint8_t* data, size_t size) {
    QByteArray bytes;
    bytes.reserve(qsizetype(size) + qsizetype(simdjson::SIMDJSON_PADDING));
    bytes.append(reinterpret_cast<const char*>(data), qsizetype(size));
    return bytes;
}

} // namespace kiosk::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
