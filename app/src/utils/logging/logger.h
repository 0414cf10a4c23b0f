#pragma once

#include "utils/kiosk_exception.h"

#include <atomic>
#include <QString>
#include <chrono>
#include <concepts>
#include <exception>
#include <memory>

namespace kiosk {

// Level weights; a record is written when its weight reaches the threshold.
enum class LogLevel : int {
    All = 0,
    Finest = 300,
    Fine = 500,
    Info = 800,
    Warning = 900,
    Severe = 1000,
};

// "FINEST", "FINE", "INFO", "WARNING", "SEVERE", "ALL"; any other weight as its number.
QString logLevelName(LogLevel level);

// The error part of a record: written as "### " + typeName + ": " + text,
// then the stack trace when there is one, then "### Caused by: " and the cause.
struct LogError {
    QString typeName;
    QString text;
    QString stackTrace;
    std::shared_ptr<const LogError> cause;

    // Describes any exception: our own ones by their type name, text form and
    // cause; foreign ones by their demangled type name and what().
    static LogError fromException(const std::exception& error);
};

// One record as handed to the appenders.
struct LogRecord {
    std::chrono::system_clock::time_point time; // microsecond precision
    LogLevel level = LogLevel::Info;
    QString loggerName; // "Kiosk" for everything the kiosk writes
    QString message;    // prefix included
    std::shared_ptr<const LogError> error;
    QString stackTrace;
};

// Receives every record at or above the threshold (file, console, tests).
class LogAppender {
public:
    virtual ~LogAppender() = default;
    virtual void append(const LogRecord& record) = 0;
    // Writes out anything the appender still buffers.
    virtual void flush() {}
};

// Appenders attached to the process-wide logger; records reach them in call order.
void addLogAppender(std::shared_ptr<LogAppender> appender);
void removeLogAppender(const std::shared_ptr<LogAppender>& appender);

// The record as written to the file and the console, without the final line break:
// local time, level, logger name, message, then the error, stack trace and cause lines.
QString formatLogRecord(const LogRecord& record);

// The process-wide threshold; records below it are dropped before any formatting.
LogLevel logThreshold();
void setLogThreshold(LogLevel threshold);

namespace detail {
// Read inline by LogWriter::isLoggable so a dropped record costs one comparison; atomic because
// Qt's messages are logged from whichever thread raises them.
extern std::atomic<int> g_logThresholdWeight;
} // namespace detail

// The logging front. Messages may be given as text or, where building the text
// costs something, as a callable that is only invoked when the level is recorded.
class LogWriter {
public:
    virtual ~LogWriter() = default;

    virtual void log(LogLevel level, const QString& message, const LogError* error = nullptr,
                     const QString& stackTrace = {}) const = 0;

    // Whether a record at this level would be written under the current threshold.
    static bool isLoggable(LogLevel level);

    void v(const QString& message) const { logIf(LogLevel::Finest, message); }
    void d(const QString& message) const { logIf(LogLevel::Fine, message); }
    void i(const QString& message) const { logIf(LogLevel::Info, message); }
    void w(const QString& message) const { logIf(LogLevel::Warning, message); }
    void w(const QString& message, const std::exception& error) const {
        logIf(LogLevel::Warning, message, error);
    }
    void e(const QString& message) const { logIf(LogLevel::Severe, message); }
    void e(const QString& message, const std::exception& error) const {
        logIf(LogLevel::Severe, message, error);
    }

    template <std::invocable F> void v(F&& makeMessage) const { logLazy(LogLevel::Finest, makeMessage); }
    template <std::invocable F> void d(F&& makeMessage) const { logLazy(LogLevel::Fine, makeMessage); }
    template <std::invocable F> void i(F&& makeMessage) const { logLazy(LogLevel::Info, makeMessage); }

private:
    void logIf(LogLevel level, const QString& message) const {
        if (isLoggable(level))
            log(level, message);
    }
    void logIf(LogLevel level, const QString& message, const std::exception& error) const;
    template <typename F> void logLazy(LogLevel level, F& makeMessage) const {
        if (isLoggable(level))
            log(level, QString(makeMessage()));
    }
};

// Hands every record to the process-wide logger "Kiosk".
class LoggingAdapter : public LogWriter {
public:
    void log(LogLevel level, const QString& message, const LogError* error = nullptr,
             const QString& stackTrace = {}) const override;
};

// Forwards prefix + message to the shared adapter.
class PrefixLogger : public LogWriter {
public:
    explicit PrefixLogger(QString prefix) : m_prefix(std::move(prefix)) {}
    void log(LogLevel level, const QString& message, const LogError* error = nullptr,
             const QString& stackTrace = {}) const override;
    const QString& prefix() const { return m_prefix; }

private:
    QString m_prefix;
};

inline bool LogWriter::isLoggable(LogLevel level) {
    return static_cast<int>(level) >= detail::g_logThresholdWeight.load(std::memory_order_relaxed);
}

// The shared unprefixed logger, created on first use.
const LoggingAdapter& logger();

PrefixLogger getPrefixLogger(const QString& prefix);

// Sets the process-wide threshold from the daemon's numeric debug level (any 64-bit value the
// configuration holds).
void setLogLevel(qint64 debugLevel);
LogLevel logLevelForDebugLevel(qint64 debugLevel);

// $HOME + "/Library/Application Support/Velbrook".
QString getLogPath();

// Sets the threshold, creates the log directory, attaches the rotating file
// appender for kiosk.log and, unless silent, the console appender. Also routes
// Qt's and QML's own messages into the log.
void setupLoggingToFile(qint64 debugLevel, bool silent);

// Writes out everything still buffered; called on exit paths.
void flushLogs();

} // namespace kiosk
