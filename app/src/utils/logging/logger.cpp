#include "utils/logging/logger.h"

#include "utils/logging/console_appender.h"
#include "utils/logging/rotating_file_appender.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cxxabi.h>
#include <deque>
#include <filesystem>
#include <mutex>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace kiosk {

namespace detail {
// The default debug level 10 records information and above.
std::atomic<int> g_logThresholdWeight = static_cast<int>(LogLevel::Info);
} // namespace detail

namespace {

const QString kKioskLoggerName = QStringLiteral("Kiosk");

struct AppenderRegistry {
    std::vector<std::shared_ptr<LogAppender>> appenders;
    // Records logged while appenders run (an appender that logs itself) wait here, so
    // every appender still sees them in call order.
    std::deque<LogRecord> pending;
    bool dispatching = false;
};

AppenderRegistry& registry() {
    // Never destroyed: records logged from other objects' destructors at exit still find
    // it. Buffered text reaches the file through the exit hook of setupLoggingToFile.
    static auto* instance = new AppenderRegistry;
    return *instance;
}

// Appenders run on the application's thread only, like everything else with timers and files;
// without an application (a bare tool) on whichever thread logs.
bool onLogThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || app->thread() == QThread::currentThread();
}

void dispatchHere(LogRecord record) {
    AppenderRegistry& reg = registry();
    if (reg.appenders.empty())
        return;
    reg.pending.push_back(std::move(record));
    if (reg.dispatching)
        return;
    reg.dispatching = true;
    while (!reg.pending.empty()) {
        const LogRecord next = std::move(reg.pending.front());
        reg.pending.pop_front();
        // A copy, so an appender may detach itself (or another) while it runs.
        const auto appenders = reg.appenders;
        for (const auto& appender : appenders)
            appender->append(next);
    }
    reg.dispatching = false;
}

// Records logged on other threads (Qt's render and loader threads, worker threads) wait here
// for the application's thread, in the order they were logged.
struct HandedOverRecords {
    std::mutex mutex;
    std::vector<LogRecord> records;
    bool drainQueued = false;
};

HandedOverRecords& handedOver() {
    static auto* instance = new HandedOverRecords; // never destroyed, as the registry
    return *instance;
}

void dispatchHandedOver() {
    std::vector<LogRecord> records;
    {
        HandedOverRecords& queue = handedOver();
        const std::lock_guard lock(queue.mutex);
        records.swap(queue.records);
        queue.drainQueued = false;
    }
    for (LogRecord& record : records)
        dispatchHere(std::move(record));
}

void dispatch(LogRecord record) {
    if (onLogThread()) {
        dispatchHere(std::move(record));
        return;
    }
    HandedOverRecords& queue = handedOver();
    const std::lock_guard lock(queue.mutex);
    queue.records.push_back(std::move(record));
    if (!queue.drainQueued) {
        queue.drainQueued = true;
        QMetaObject::invokeMethod(QCoreApplication::instance(), &dispatchHandedOver, Qt::QueuedConnection);
    }
}

QString demangledTypeName(const std::exception& error) {
    const char* mangled = typeid(error).name();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return QString::fromUtf8(status == 0 && demangled ? demangled.get() : mangled);
}

std::shared_ptr<const LogError> fromKioskException(const KioskException& error) {
    auto described = std::make_shared<LogError>();
    described->typeName = error.typeName();
    described->text = error.toString();
    if (const auto cause = error.cause())
        described->cause = fromKioskException(*cause);
    return described;
}

// lead is "\n### " for the error itself and "\n### Caused by: " for each cause.
void appendError(QString& out, const LogError& error, const QString& recordStackTrace, const QString& lead) {
    out += lead + error.typeName + QStringLiteral(": ") + error.text;
    const QString& stackTrace = recordStackTrace.isEmpty() ? error.stackTrace : recordStackTrace;
    if (!stackTrace.isEmpty())
        out += QLatin1Char('\n') + stackTrace;
    if (error.cause)
        appendError(out, *error.cause, {}, QStringLiteral("\n### Caused by: "));
}

QString formatTime(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<microseconds>(time.time_since_epoch());
    const auto wholeSeconds = floor<seconds>(sinceEpoch);
    const auto micros = (sinceEpoch - wholeSeconds).count();
    const std::time_t seconds = wholeSeconds.count();
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[40];
    int length = std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900,
                               local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                               static_cast<int>(micros / 1000));
    if (micros % 1000 != 0)
        length += std::snprintf(text + length, sizeof text - length, "%03d", static_cast<int>(micros % 1000));
    return QString::fromLatin1(text, length);
}

// Qt's and QML's own messages (failed bindings, TLS warnings...) land in the same log.
void routeQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const bool onAppendersThread = onLogThread();
    if (onAppendersThread && registry().dispatching) {
        // Raised by an appender while it writes: logging it could feed itself forever.
        std::fprintf(stderr, "%s\n", qPrintable(message));
        return;
    }
    LogLevel level = LogLevel::Severe;
    switch (type) {
    case QtDebugMsg:
        level = LogLevel::Fine;
        break;
    case QtInfoMsg:
        level = LogLevel::Info;
        break;
    case QtWarningMsg:
        level = LogLevel::Warning;
        break;
    case QtCriticalMsg:
    case QtFatalMsg:
        level = LogLevel::Severe;
        break;
    }
    const QLatin1StringView category(context.category ? context.category : "default");
    QString text = QStringLiteral("[Qt] ");
    if (category != QLatin1StringView("default"))
        text += category + QStringLiteral(": ");
    text += message;
    if (type == QtFatalMsg && !onAppendersThread) {
        // Qt aborts right after this handler returns, before the application's thread could write
        // the record; the crash handler still writes what the log holds.
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return;
    }
    logger().log(level, text);
    if (type == QtFatalMsg)
        flushLogs(); // Qt aborts right after this handler returns.
}

// The appenders attached by setupLoggingToFile, replaced if it runs again.
struct SetupAppenders {
    std::shared_ptr<LogAppender> file;
    std::shared_ptr<LogAppender> console;
};

SetupAppenders& setupAppenders() {
    static SetupAppenders instance;
    return instance;
}

// The file appender of setupLoggingToFile, for the crash handler.
std::atomic<const RotatingFileAppender*> g_crashLogFile{nullptr};

constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

struct sigaction& previousCrashAction(int signal) {
    static struct sigaction previous[NSIG];
    return previous[signal];
}

// A crash still writes what the log holds, then the crash goes on as it would have (the handler
// before ours, or the default: a core dump and the signal's exit status).
void writeLogOnCrash(int signal) {
    if (const RotatingFileAppender* file = g_crashLogFile.load())
        file->writePendingAfterCrash();
    ::sigaction(signal, &previousCrashAction(signal), nullptr);
    ::raise(signal);
}

void installCrashHandler() {
    static const bool installed = [] {
        struct sigaction action {};
        action.sa_handler = &writeLogOnCrash;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_NODEFER;
        for (const int signal : kCrashSignals)
            ::sigaction(signal, &action, &previousCrashAction(signal));
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

QString logLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::All:
        return QStringLiteral("ALL");
    case LogLevel::Finest:
        return QStringLiteral("FINEST");
    case LogLevel::Fine:
        return QStringLiteral("FINE");
    case LogLevel::Info:
        return QStringLiteral("INFO");
    case LogLevel::Warning:
        return QStringLiteral("WARNING");
    case LogLevel::Severe:
        return QStringLiteral("SEVERE");
    }
    return QString::number(static_cast<int>(level));
}

LogError LogError::fromException(const std::exception& error) {
    if (const auto* own = dynamic_cast<const KioskException*>(&error))
        return *fromKioskException(*own);
    return LogError{demangledTypeName(error), QString::fromUtf8(error.what()), {}, nullptr};
}

void addLogAppender(std::shared_ptr<LogAppender> appender) {
    if (appender)
        registry().appenders.push_back(std::move(appender));
}

void removeLogAppender(const std::shared_ptr<LogAppender>& appender) {
    auto& appenders = registry().appenders;
    appenders.erase(std::remove(appenders.begin(), appenders.end(), appender), appenders.end());
}

QString formatLogRecord(const LogRecord& record) {
    QString out = formatTime(record.time);
    out += QLatin1Char(' ') + logLevelName(record.level) + QLatin1Char(' ') + record.loggerName +
           QStringLiteral(" - ") + record.message;
    if (record.error)
        appendError(out, *record.error, record.stackTrace, QStringLiteral("\n### "));
    else if (!record.stackTrace.isEmpty())
        out += QLatin1Char('\n') + record.stackTrace;
    return out;
}

LogLevel logThreshold() {
    return static_cast<LogLevel>(detail::g_logThresholdWeight.load(std::memory_order_relaxed));
}

void setLogThreshold(LogLevel threshold) {
    detail::g_logThresholdWeight = static_cast<int>(threshold);
}

void LogWriter::logIf(LogLevel level, const QString& message, const std::exception& error) const {
    if (!isLoggable(level))
        return;
    const LogError described = LogError::fromException(error);
    log(level, message, &described);
}

void LoggingAdapter::log(LogLevel level, const QString& message, const LogError* error,
                         const QString& stackTrace) const {
    if (!isLoggable(level))
        return;
    LogRecord record;
    record.time = std::chrono::system_clock::now();
    record.level = level;
    record.loggerName = kKioskLoggerName;
    record.message = message;
    if (error)
        record.error = std::make_shared<const LogError>(*error);
    record.stackTrace = stackTrace;
    dispatch(std::move(record));
}

void PrefixLogger::log(LogLevel level, const QString& message, const LogError* error,
                       const QString& stackTrace) const {
    logger().log(level, m_prefix + message, error, stackTrace);
}

const LoggingAdapter& logger() {
    static const LoggingAdapter instance;
    return instance;
}

PrefixLogger getPrefixLogger(const QString& prefix) {
    return PrefixLogger(prefix);
}

LogLevel logLevelForDebugLevel(qint64 debugLevel) {
    if (debugLevel <= 5)
        return LogLevel::Severe;
    if (debugLevel <= 7)
        return LogLevel::Warning;
    if (debugLevel <= 10)
        return LogLevel::Info;
    if (debugLevel <= 99)
        return LogLevel::Fine;
    if (debugLevel <= 101)
        return LogLevel::Finest;
    return LogLevel::All;
}

void setLogLevel(qint64 debugLevel) {
    setLogThreshold(logLevelForDebugLevel(debugLevel));
}

QString getLogPath() {
    QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty()) {
        // Without HOME (a launch agent, a stripped environment) the account's home still
        // holds the log, so support finds it where it always is.
        if (const passwd* account = getpwuid(getuid()); account && account->pw_dir)
            home = QString::fromLocal8Bit(account->pw_dir);
    }
    if (home.isEmpty())
        return {};
    return home + QStringLiteral("/Library/Application Support/Velbrook");
}

void setupLoggingToFile(qint64 debugLevel, bool silent) {
    setLogLevel(debugLevel);

    SetupAppenders& attached = setupAppenders();
    g_crashLogFile = nullptr;
    removeLogAppender(attached.file);
    removeLogAppender(attached.console);
    attached = {};

    // A log directory that cannot be made leaves the kiosk running with the console only:
    // a file appender there would only fail on every record.
    const QString directory = getLogPath();
    std::error_code error;
    if (!directory.isEmpty())
        std::filesystem::create_directories(QFile::encodeName(directory).toStdString(), error);
    if (directory.isEmpty()) {
        std::fprintf(stderr, "Cannot create directory: %s\n", "no home directory");
    } else if (error) {
        std::fprintf(stderr, "Cannot create directory: %s\n", error.message().c_str());
    } else {
        auto file = std::make_shared<RotatingFileAppender>(directory + QStringLiteral("/kiosk.log"));
        g_crashLogFile = file.get();
        attached.file = std::move(file);
        addLogAppender(attached.file);
        installCrashHandler();
    }
    if (!silent) {
        attached.console = std::make_shared<ConsoleAppender>();
        addLogAppender(attached.console);
    }

    qInstallMessageHandler(routeQtMessage);

    // The verification run ends the process right after its last record; whatever is
    // still buffered must reach the file on every ordinary way out.
    static const bool exitHooked = [] {
        std::atexit(flushLogs);
        return true;
    }();
    Q_UNUSED(exitHooked);
    static QPointer<QCoreApplication> hookedApp;
    if (auto* app = QCoreApplication::instance(); app && hookedApp != app) {
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, &flushLogs);
        hookedApp = app;
    }
}

void flushLogs() {
    if (!onLogThread())
        return; // the application's thread flushes when it ends
    dispatchHandedOver();
    for (const auto& appender : registry().appenders)
        appender->flush();
}

} // namespace kiosk
