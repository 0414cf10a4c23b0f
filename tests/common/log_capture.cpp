/*
 * Registers an appender with the logger on construction and removes it on destruction, so records
 * written in between gather in one vector. The query methods read that vector: lines() formats and
 * splits records, contains() searches what lines() returns, and messages() skips the formatting.
 */
#include "log_capture.h"

#include <algorithm>

namespace kiosk::test {

class LogCapture::Appender : public LogAppender {
public:
    void append(const LogRecord& record) override { records.push_back(record); }
    std::vector<LogRecord> records;
};

LogCapture::LogCapture(std::optional<LogLevel> threshold)
    : m_appender(std::make_shared<Appender>()), m_previousThreshold(logThreshold()) {
    // The initialiser list has already read the old threshold, so the destructor can put it back
    // after this change.
    if (threshold)
        setLogThreshold(*threshold);
    addLogAppender(m_appender);
}

LogCapture::~LogCapture() {
    removeLogAppender(m_appender);
    setLogThreshold(m_previousThreshold);
}

QStringList LogCapture::lines() const {
    QStringList result;
    for (const LogRecord& record : m_appender->records)
        result += formatLogRecord(record).split(QLatin1Char('\n'));
    return result;
}

const std::vector<LogRecord>& LogCapture::records() const {
    return m_appender->records;
}

QStringList LogCapture::messages() const {
    QStringList result;
    for (const LogRecord& record : m_appender->records)
        result += record.message;
    return result;
}

bool LogCapture::contains(const QString& text) const {
    const QStringList all = lines();
    return std::any_of(all.begin(), all.end(), [&](const QString& line) { return line.contains(text); });
}

void LogCapture::clear() {
    m_appender->records.clear();
}

} // namespace kiosk::test
