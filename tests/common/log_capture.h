#pragma once

#include "utils/logging/logger.h"

#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace kiosk::test {

// Collects the log records written while it lives, for asserting log lines in tests.
// Optionally lowers (or raises) the threshold and restores the previous one when done.
class LogCapture {
public:
    explicit LogCapture(std::optional<LogLevel> threshold = std::nullopt);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every captured line as written to the log file (a record with an error gives several).
    QStringList lines() const;
    // The captured records themselves.
    const std::vector<LogRecord>& records() const;
    // The messages (prefix included) of the captured records, without time or level.
    QStringList messages() const;
    // Whether any captured line contains text.
    bool contains(const QString& text) const;
    void clear();

private:
    class Appender;
    std::shared_ptr<Appender> m_appender;
    LogLevel m_previousThreshold;
};

} // namespace kiosk::test
