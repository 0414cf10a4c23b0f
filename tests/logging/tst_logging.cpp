/*
 * Tests logging from the level threshold through the record format to the console and file
 * appenders. Tests inside the process either watch records through a LogCapture or drive a
 * RotatingFileAppender on a file in a temporary directory. Whatever concerns a whole process, such
 * as set-up, exit, signals, crashes and printed output, runs in a forked child through
 * runInChild(), and the parent then reads what the child printed or logged. The log level is
 * shared by the whole process, so init() sets it back to 10 before each test.
 */
#include "common/log_capture.h"
#include "common/test_support.h"
#include "utils/kiosk_exception.h"
#include "utils/logging/console_appender.h"
#include "utils/logging/logger.h"
#include "utils/logging/rotating_file_appender.h"
#include "utils/termination_signals.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <cstdio>
#include <functional>
#include <limits>
#include <csignal>
#include <pwd.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace kiosk;
using namespace std::chrono_literals;

namespace {

// An exception with a fixed type name and an optional cause, from which errorLines_data() builds
// its chain of causes.
class TestException : public KioskException {
public:
    TestException(QString message, std::shared_ptr<const KioskException> cause = nullptr)
        : KioskException(std::move(message)), m_cause(std::move(cause)) {}
    QString typeName() const override { return QStringLiteral("TestException"); }
    std::shared_ptr<const KioskException> cause() const override { return m_cause; }

private:
    // Shared ownership keeps the chain alive after the local pointers are gone: outer holds
    // middle, and middle holds root.
    std::shared_ptr<const KioskException> m_cause;
};

// The last three digits are optional because a time without microseconds is written with
// milliseconds only: both 09:15:02.123 and 09:15:02.123456 match. The pattern contains one
// capturing group, which shifts the group numbers of a larger pattern built around it.
const QString kTimePattern = QStringLiteral(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}(\d{3})?)");

// QDateTime stops at milliseconds, so the microseconds are added separately: 123 ms and 456 µs end
// in .123456. The given time is local time, which lets the expected text hold in every time zone.
std::chrono::system_clock::time_point localTime(const QDateTime& time, int extraMicroseconds) {
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(time.toMSecsSinceEpoch()) +
                                                 std::chrono::microseconds(extraMicroseconds));
}

// The time is the present one, so tests that use this record compare only the end of a line or set
// the time themselves.
LogRecord record(const QString& message, LogLevel level = LogLevel::Info,
                 const QString& loggerName = QStringLiteral("Kiosk")) {
    LogRecord result;
    result.time = std::chrono::system_clock::now();
    result.level = level;
    result.loggerName = loggerName;
    result.message = message;
    return result;
}

// A file that cannot be opened reads as empty text. A test that cares whether a file exists has to
// ask QFile::exists() itself.
QString readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Replaces the whole content. The checks sit in this helper, so a failed one marks the test as
// failed but by default leaves only the helper, and the calling test goes on.
void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

QString firstLine(const QString& path) {
    return readAll(path).section(QLatin1Char('\n'), 0, 0);
}

// Runs body in a forked child whose stdout and stderr go to files, so a test can watch a
// whole process: what it prints, and what its log file holds after an ordinary exit.
struct ChildRun {
    // Stays -1 when a signal ended the child or when no child could be started, so neither case
    // can pass for an ordinary exit.
    int exitCode = -1;
    int signal = 0; // the signal that ended it, if one did
    QString out;
    QString err;
};

ChildRun runInChild(const std::function<int()>& body) {
    QTemporaryDir dir;
    const QByteArray outPath = QFile::encodeName(dir.filePath(QStringLiteral("out")));
    const QByteArray errPath = QFile::encodeName(dir.filePath(QStringLiteral("err")));
    // Text still buffered here would be copied into the child by fork() and written a second time,
    // once by each process.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child == 0) {
        std::freopen(outPath.constData(), "w", stdout);
        std::freopen(errPath.constData(), "w", stderr);
        // std::exit() runs the exit handlers and flushes the streams, which is the ordinary end
        // the tests want to see. It does not destroy local objects, so the child's copy of dir
        // does not delete the directory that the parent still has to read.
        std::exit(body());
    }
    ChildRun run;
    int status = 0;
    // Waiting for the end of the child also makes sure its output files are complete before they
    // are read below.
    if (child > 0 && waitpid(child, &status, 0) == child) {
        if (WIFEXITED(status))
            run.exitCode = WEXITSTATUS(status);
        else if (WIFSIGNALED(status))
            run.signal = WTERMSIG(status);
    }
    // Both files must be read before this function returns, because dir removes them when it is
    // destroyed.
    run.out = readAll(QFile::decodeName(outPath));
    run.err = readAll(QFile::decodeName(errPath));
    return run;
}

// Follows the present HOME, so it has to be called while the test's ScratchHome still exists. The
// child inherits the same HOME and therefore writes to the same path.
QString logFilePath() {
    return getLogPath() + QStringLiteral("/kiosk.log");
}

} // namespace

class TestLogging : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row. Many tests rely on level 10,
    // where INFO is written and FINE is not.
    void init() { setLogLevel(10); }

    // The rows sit on both sides of each step: up to 5 is SEVERE, 6 and 7 WARNING, 8 to 10 INFO,
    // 11 to 99 FINE, 100 and 101 FINEST, and from 102 on everything is let through.
    void thresholdForDebugLevel_data() {
        QTest::addColumn<qint64>("debugLevel");
        QTest::addColumn<LogLevel>("threshold");
        QTest::newRow("-5") << qint64(-5) << LogLevel::Severe;
        QTest::newRow("0") << qint64(0) << LogLevel::Severe;
        QTest::newRow("5") << qint64(5) << LogLevel::Severe;
        QTest::newRow("6") << qint64(6) << LogLevel::Warning;
        QTest::newRow("7") << qint64(7) << LogLevel::Warning;
        QTest::newRow("8") << qint64(8) << LogLevel::Info;
        QTest::newRow("10") << qint64(10) << LogLevel::Info;
        QTest::newRow("11") << qint64(11) << LogLevel::Fine;
        QTest::newRow("99") << qint64(99) << LogLevel::Fine;
        QTest::newRow("100") << qint64(100) << LogLevel::Finest;
        QTest::newRow("101") << qint64(101) << LogLevel::Finest;
        QTest::newRow("102") << qint64(102) << LogLevel::All;
        QTest::newRow("1000") << qint64(1000) << LogLevel::All;
        // The configuration holds 64-bit integers: none may wrap into another level.
        QTest::newRow("2^31") << (qint64(1) << 31) << LogLevel::All;
        // Cut to 32 bits this would be 5 and give SEVERE. In the same way the next row would turn
        // into a large positive number and give All.
        QTest::newRow("2^32 + 5") << (qint64(1) << 32) + 5 << LogLevel::All;
        QTest::newRow("-2^31 - 1") << -(qint64(1) << 31) - 1 << LogLevel::Severe;
        QTest::newRow("largest") << std::numeric_limits<qint64>::max() << LogLevel::All;
    }
    void thresholdForDebugLevel() {
        QFETCH(qint64, debugLevel);
        QFETCH(LogLevel, threshold);
        QCOMPARE(logLevelForDebugLevel(debugLevel), threshold);
        // The conversion alone was checked above; this checks that the setter for the whole
        // process uses the same one.
        setLogLevel(debugLevel);
        QCOMPARE(logThreshold(), threshold);
    }

    // Each row lists the calls that get through, in the order the test makes them. At 11 the debug
    // call is added, and the verbose one needs 100.
    void writtenAtDebugLevel_data() {
        QTest::addColumn<int>("debugLevel");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("negative") << -1 << QStringList{"e"};
        QTest::newRow("0") << 0 << QStringList{"e"};
        QTest::newRow("7") << 7 << QStringList{"w", "e"};
        QTest::newRow("10 (default)") << 10 << QStringList{"i", "w", "e"};
        QTest::newRow("11") << 11 << QStringList{"d", "i", "w", "e"};
        QTest::newRow("100") << 100 << QStringList{"v", "d", "i", "w", "e"};
        QTest::newRow("1000") << 1000 << QStringList{"v", "d", "i", "w", "e"};
    }
    void writtenAtDebugLevel() {
        QFETCH(int, debugLevel);
        QFETCH(QStringList, written);
        test::LogCapture capture;
        setLogLevel(debugLevel);
        const PrefixLogger log = getPrefixLogger(QStringLiteral("[t] "));
        log.v(QStringLiteral("v"));
        log.d(QStringLiteral("d"));
        log.i(QStringLiteral("i"));
        log.w(QStringLiteral("w"));
        log.e(QStringLiteral("e"));
        QStringList expected;
        for (const QString& name : written)
            expected += QStringLiteral("[t] ") + name;
        // Comparing the whole list also shows that nothing else was recorded and that the prefix
        // was put before each message exactly once.
        QCOMPARE(capture.messages(), expected);
    }

    void levelChangeAppliesToNextRecord() {
        test::LogCapture capture;
        logger().v(QStringLiteral("hidden"));
        setLogLevel(100);
        // The same call was dropped two lines earlier, so the threshold has to be looked up for
        // each record and not kept from an earlier one.
        logger().v(QStringLiteral("shown"));
        QCOMPARE(capture.messages(), QStringList{QStringLiteral("shown")});
    }

    // An appender may itself log while it handles a record. The new record must wait until the
    // current one has been handed on, or readers would see the effect before its cause.
    void recordLoggedByAnAppenderFollowsTheCurrentOne() {
        struct Echo : LogAppender {
            void append(const LogRecord& record) override {
                // Reacts to one message only; answering "nested" as well would never end.
                if (record.message == QStringLiteral("outer"))
                    logger().i(QStringLiteral("nested"));
            }
        };
        const auto echo = std::make_shared<Echo>();
        // Added before the capture, so that passing the nested record on at once could bring it to
        // the capture ahead of "outer".
        addLogAppender(echo);
        test::LogCapture capture;
        logger().i(QStringLiteral("outer"));
        // Removed before the comparison, because a failing QCOMPARE returns at once and would
        // leave the appender attached for the tests that follow.
        removeLogAppender(echo);
        QCOMPARE(capture.messages(), (QStringList{QStringLiteral("outer"), QStringLiteral("nested")}));
    }

    void lazyMessageBuiltOnlyWhenRecorded() {
        test::LogCapture capture;
        int built = 0;
        // Given as a callable and not as a string, so the cost of building the text arises only
        // for a record that passes the threshold. The counter shows how often that happens.
        const auto message = [&] {
            ++built;
            return QStringLiteral("costly");
        };
        logger().v(message);
        logger().d(message);
        // At level 10 both calls fall below INFO, so the callable must not have run at all.
        QCOMPARE(built, 0);
        logger().i(message);
        QCOMPARE(built, 1);
        QCOMPARE(capture.messages(), QStringList{QStringLiteral("costly")});
    }

    void timeFormat_data() {
        QTest::addColumn<int>("milliseconds");
        QTest::addColumn<int>("microseconds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("microseconds shown") << 123 << 456 << "2024-03-01 09:15:02.123456";
        QTest::newRow("no microseconds") << 123 << 0 << "2024-03-01 09:15:02.123";
        // The microseconds fill up to three digits behind the milliseconds: 0 ms and 7 µs give
        // .000007.
        QTest::newRow("small microseconds") << 0 << 7 << "2024-03-01 09:15:02.000007";
    }
    void timeFormat() {
        QFETCH(int, milliseconds);
        QFETCH(int, microseconds);
        QFETCH(QString, expected);
        LogRecord line = record(QStringLiteral("[ORBID] Connected to orbid"));
        line.time = localTime(QDateTime(QDate(2024, 3, 1), QTime(9, 15, 2, milliseconds)), microseconds);
        QCOMPARE(formatLogRecord(line),
                 expected + QStringLiteral(" INFO Kiosk - [ORBID] Connected to orbid"));
    }

    void prefixedDebugLine() {
        test::LogCapture capture;
        // 11 is the lowest level that lets a debug record through.
        setLogLevel(11);
        getPrefixLogger(QStringLiteral("[config] ")).d(QStringLiteral("loading configuration"));
        QCOMPARE(capture.lines().size(), 1);
        // Anchored at both ends, so extra text before the time or after the message fails. The
        // time itself cannot be known here and is matched by its shape.
        const QRegularExpression pattern(
            QLatin1Char('^') + kTimePattern +
            QStringLiteral(R"( FINE Kiosk - \[config\] loading configuration$)"));
        QVERIFY2(pattern.match(capture.lines().first()).hasMatch(), qPrintable(capture.lines().first()));
    }

    void errorLines_data() {
        // Held through a pointer so that the real type survives in the column. A std::exception
        // stored by value would lose both the type name and the text that the lines must show.
        QTest::addColumn<std::shared_ptr<std::exception>>("error");
        QTest::addColumn<QStringList>("errorLines");
        QTest::newRow("foreign exception")
            << std::shared_ptr<std::exception>(std::make_shared<std::runtime_error>("boom"))
            << QStringList{"### std::runtime_error: boom"};
        // The type name appears twice: once as the name of the error, and once at the start of the
        // error's own text.
        QTest::newRow("own exception")
            << std::shared_ptr<std::exception>(std::make_shared<TestException>("outer"))
            << QStringList{"### TestException: TestException: outer"};
        // The chain is built from the innermost cause outwards, while the expected lines run from
        // the outermost error down to the root.
        const auto root = std::make_shared<TestException>("root");
        const auto middle = std::make_shared<TestException>("middle", root);
        QTest::newRow("causes") << std::shared_ptr<std::exception>(
                                       std::make_shared<TestException>("outer", middle))
                                << QStringList{"### TestException: TestException: outer",
                                               "### Caused by: TestException: TestException: middle",
                                               "### Caused by: TestException: TestException: root"};
    }
    void errorLines() {
        QFETCH(std::shared_ptr<std::exception>, error);
        QFETCH(QStringList, errorLines);
        test::LogCapture capture;
        logger().w(QStringLiteral("warned"), *error);
        logger().e(QStringLiteral("failed"), *error);
        const QStringList lines = capture.lines();
        QCOMPARE(lines.size(), 2 * (1 + errorLines.size()));
        QVERIFY(lines[0].endsWith(QStringLiteral(" WARNING Kiosk - warned")));
        QCOMPARE(lines.mid(1, errorLines.size()), errorLines);
        QVERIFY(lines[1 + errorLines.size()].endsWith(QStringLiteral(" SEVERE Kiosk - failed")));
        QCOMPARE(lines.mid(2 + errorLines.size()), errorLines);
    }

    // Two traces are possible, one passed along with the record and one carried by the error.
    // Either one follows the "###" line, nothing is added when both are empty, and a record
    // without an error still shows its trace.
    void stackTraceOnlyWhenGiven_data() {
        QTest::addColumn<bool>("withError");
        QTest::addColumn<QString>("recordTrace");
        QTest::addColumn<QString>("errorTrace");
        QTest::addColumn<QStringList>("tail");
        QTest::newRow("none") << true << ""
                              << "" << QStringList{"### E: text"};
        QTest::newRow("record trace") << true << "#0 main"
                                      << "" << QStringList{"### E: text", "#0 main"};
        QTest::newRow("error's own trace") << true << ""
                                           << "#0 run" << QStringList{"### E: text", "#0 run"};
        QTest::newRow("trace without error") << false << "#0 main"
                                             << "" << QStringList{"#0 main"};
    }
    void stackTraceOnlyWhenGiven() {
        QFETCH(bool, withError);
        QFETCH(QString, recordTrace);
        QFETCH(QString, errorTrace);
        QFETCH(QStringList, tail);
        test::LogCapture capture;
        const LogError error{QStringLiteral("E"), QStringLiteral("text"), errorTrace, nullptr};
        // The error is passed by pointer, and null stands for a record without one.
        logger().log(LogLevel::Severe, QStringLiteral("m"), withError ? &error : nullptr, recordTrace);
        const QStringList lines = capture.lines();
        // The first line holds the time and the message; only what follows it differs between the
        // rows.
        QCOMPARE(lines.mid(1), tail);
    }

    // The colours go by weight and not by level name, so weights between and above the named
    // levels are covered too. Up to 500 a line is dim, 501 and 800 stay plain, 900 is magenta,
    // 1000 red, and 1200 red and bold. What follows the text switches the attributes off again.
    void consoleColours_data() {
        QTest::addColumn<int>("weight");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("FINEST") << 300 << "\x1b[2m\x1b[37m"
                                << "\x1b[22m\x1b[0m";
        QTest::newRow("FINE") << 500 << "\x1b[2m\x1b[37m"
                              << "\x1b[22m\x1b[0m";
        QTest::newRow("501") << 501 << ""
                             << "";
        QTest::newRow("INFO") << 800 << ""
                              << "";
        QTest::newRow("WARNING") << 900 << "\x1b[35m"
                                 << "\x1b[0m";
        QTest::newRow("SEVERE") << 1000 << "\x1b[31m"
                                << "\x1b[0m";
        QTest::newRow("above SEVERE") << 1200 << "\x1b[31m\x1b[1m"
                                      << "\x1b[0m\x1b[22m";
    }
    void consoleColours() {
        QFETCH(int, weight);
        QFETCH(QString, before);
        QFETCH(QString, after);
        // The cast produces weights such as 501 and 1200, which lie beside the weights of the
        // named rows.
        const LogRecord line = record(QStringLiteral("message"), static_cast<LogLevel>(weight));
        const QString plain = formatLogRecord(line);
        QCOMPARE(ConsoleAppender::format(line, true), before + plain + after);
        QCOMPARE(ConsoleAppender::format(line, false), plain);
    }

    void fileAppendsToExistingContent() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kiosk.log"));
        writeFile(path, "earlier run\n");
        {
            // The inner block destroys the appender before the file is read, so what it still
            // buffers is written without a call of flush().
            RotatingFileAppender appender(path);
            appender.append(record(QStringLiteral("first")));
            // A record of the logger "dummy" is left out of the file, whatever its level.
            appender.append(record(QStringLiteral("dropped"), LogLevel::Info, QStringLiteral("dummy")));
            appender.append(record(QStringLiteral("second")));
        }
        const QStringList lines = readAll(path).split(QLatin1Char('\n'));
        // One earlier line, two records and the empty piece after the last line break. A fourth
        // piece with text would mean that the last record was not ended.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QStringLiteral("earlier run"));
        QVERIFY(lines[1].endsWith(QStringLiteral(" INFO Kiosk - first")));
        QVERIFY(lines[2].endsWith(QStringLiteral(" INFO Kiosk - second")));
        QCOMPARE(lines[3], QString());
    }

    void flushWritesBufferedRecords() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kiosk.log"));
        RotatingFileAppender appender(path);
        appender.append(record(QStringLiteral("kept")));
        appender.flush();
        // Read through a second file handle while the appender still holds its own, so the text
        // must have left the appender's buffer.
        QVERIFY(readAll(path).contains(QStringLiteral(" INFO Kiosk - kept\n")));
        QVERIFY(appender.isFileOpen());
    }

    // Without flush() or closing, records must be in the file once the event loop has turned. The
    // second row starts with a full file, so the marker line written by the rotation has to come
    // out by the same route, ahead of the records.
    void recordsReachTheFileByTheEndOfTheirTurn_data() {
        QTest::addColumn<int>("earlierSize"); // of the file before; 1000 or more rotates it at once
        QTest::addColumn<QStringList>("lineEnds");
        QTest::newRow("records") << 0 << QStringList{"INFO Kiosk - one", "INFO Kiosk - two"};
        QTest::newRow("start-up rotation")
            << 1000 << QStringList{"INFO _ - Rotated log.", "INFO Kiosk - one", "INFO Kiosk - two"};
    }
    void recordsReachTheFileByTheEndOfTheirTurn() {
        QFETCH(int, earlierSize);
        QFETCH(QStringList, lineEnds);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kiosk.log"));
        if (earlierSize)
            writeFile(path, QByteArray(earlierSize, 'x'));
        RotatingFileAppender appender(path, {.maxFileSize = 1000}); // closed only after 120 idle seconds
        appender.append(record(QStringLiteral("one")));
        appender.append(record(QStringLiteral("two")));
        QCoreApplication::processEvents(); // the end of the turn, no flush, the file still open

        // Shows that the lines below got there by the write at the end of the turn and not because
        // the file was closed.
        QVERIFY(appender.isFileOpen());
        const QStringList lines = readAll(path).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), lineEnds.size());
        for (qsizetype i = 0; i < lines.size(); ++i)
            QVERIFY2(lines[i].endsWith(lineEnds[i]), qPrintable(lines[i]));
    }

    void terminationSignalEndsTheRunInOrder_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("name");
        QTest::newRow("SIGTERM") << SIGTERM << "SIGTERM";
        QTest::newRow("SIGINT") << SIGINT << "SIGINT";
        QTest::newRow("SIGHUP") << SIGHUP << "SIGHUP";
    }
    void terminationSignalEndsTheRunInOrder() {
        QFETCH(int, signal);
        QFETCH(QString, name);
        test::ScratchHome home;
        // The child uses the QCoreApplication it inherited through fork(). The signal comes before
        // exec() starts, so the wish to quit has to be kept until the loop runs; otherwise the
        // child would not end.
        const ChildRun run = runInChild([signal] {
            setupLoggingToFile(10, true);
            quitOnTerminationSignals();
            logger().i(QStringLiteral("last words"));
            ::kill(::getpid(), signal); // within the turn that logged
            // 7 stands for a loop that ended normally. It differs from 0, from 8 and from the -1
            // of a child that a signal ended.
            return QCoreApplication::exec() == 0 ? 7 : 8;
        });
        QCOMPARE(run.signal, 0);
        QCOMPARE(run.exitCode, 7); // the event loop quit as usual
        const QStringList lines = readAll(logFilePath()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        // The record logged before the signal must come first, followed by the note about the
        // signal, and nothing after it.
        QVERIFY2(lines[0].endsWith(QStringLiteral(" INFO Kiosk - last words")), qPrintable(lines[0]));
        QVERIFY2(lines[1].endsWith(QStringLiteral(" INFO Kiosk - Received %1, quitting").arg(name)),
                 qPrintable(lines[1]));
    }

    void crashWritesWhatTheLogHolds_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("abort") << SIGABRT;
        QTest::newRow("segmentation fault") << SIGSEGV;
    }
    void crashWritesWhatTheLogHolds() {
        QFETCH(int, signal);
        test::ScratchHome home;
        const ChildRun run = runInChild([signal] {
            // Keeps the intended crash from leaving a core file behind.
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            // This has to come before the logging set-up, since a later reset would also remove a
            // crash handler installed there.
            std::signal(signal, SIG_DFL); // the test runner's (or a sanitizer's) own handler aside
            setupLoggingToFile(10, true);
            logger().i(QStringLiteral("before the crash"));
            ::raise(signal); // within the turn that logged: the record is still buffered
            // Reached only if the signal did not end the process, and then run.signal is 0 and the
            // first check of the parent fails.
            return 0;
        });
        QCOMPARE(run.signal, signal); // the crash still ends the process as a crash
        QVERIFY(readAll(logFilePath()).endsWith(QStringLiteral(" INFO Kiosk - before the crash\n")));
    }

    // Qt raises its own messages on its render and loader threads; they and our own records from
    // other threads reach the file whole and in each thread's order, written on the loop's thread.
    void recordsFromOtherThreadsReachTheFile() {
        constexpr int kThreads = 4;
        constexpr int kRecords = 300;
        test::ScratchHome home;
        const ChildRun run = runInChild([] {
            setupLoggingToFile(10, true);
            {
                // The threads are joined when this vector is destroyed at the end of the block, so
                // all records have been made before the event loop gets its turn below.
                std::vector<std::jthread> threads;
                for (int t = 0; t < kThreads; ++t)
                    threads.emplace_back([t] {
                        for (int n = 0; n < kRecords; ++n) {
                            // Odd records go through Qt's message handler and even ones straight
                            // to the logger, so the order within a thread is checked across both
                            // routes.
                            if (n % 2)
                                qWarning("thread %d record %d", t, n);
                            else
                                logger().i(QStringLiteral("thread %1 record %2").arg(t).arg(n));
                        }
                    });
            }
            QCoreApplication::processEvents(); // the loop's turn that writes them
            return 0;
        });
        QCOMPARE(run.exitCode, 0);
        // Qt's warnings must have gone to the log and not to the error output as well.
        QCOMPARE(run.err, QString());
        const QStringList lines = readAll(logFilePath()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // 4 threads with 300 records each give 1200 lines. With the order check below, this count
        // rules out lost and repeated records.
        QCOMPARE(lines.size(), kThreads * kRecords);
        const QRegularExpression shape(
            QStringLiteral("^%1 (INFO Kiosk - |WARNING Kiosk - \\[Qt\\] )thread (\\d) record (\\d+)$").arg(kTimePattern));
        // The number expected next from each thread, starting at 0. The threads may interleave
        // freely, but each one's own numbers must rise by one: after "thread 2 record 5" the next
        // line of thread 2 has to be record 6.
        std::array<int, kThreads> next{};
        for (const QString& line : lines) {
            const QRegularExpressionMatch match = shape.match(line);
            QVERIFY2(match.hasMatch(), qPrintable(line));
            // Group 1 belongs to kTimePattern and group 2 is the level part, so the thread is
            // group 3 and the record group 4. Another group in the time pattern would move both.
            const auto thread = size_t(match.captured(3).toInt());
            QCOMPARE(match.captured(4).toInt(), next[thread]++);
        }
    }

    void idleFileIsClosed() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kiosk.log"));
        RotatingFileAppender appender(path, {.idleClose = 400ms});
        // False as well when no close is pending, so a negated result does not prove that the file
        // is open.
        const auto closeDueWithin = [&](std::chrono::milliseconds limit) {
            const auto left = appender.idleCloseTimeLeft();
            return left && *left < limit;
        };
        appender.append(record(QStringLiteral("one")));
        // Waits until at least 100 of the 400 ms have passed. Only then can the next record be
        // seen to start the period afresh.
        QTRY_VERIFY(closeDueWithin(300ms));
        appender.append(record(QStringLiteral("two")));
        // Written at the end of the turn, which starts the idle period again.
        QTRY_VERIFY2(!closeDueWithin(300ms), "each record restarts the idle timer");
        // Rules out that the check above passed merely because the file had already been closed.
        QVERIFY(appender.isFileOpen());
        QTRY_VERIFY_WITH_TIMEOUT(!appender.isFileOpen(), 2000);
        QVERIFY(readAll(path).contains(QStringLiteral("Kiosk - two\n")));
        appender.append(record(QStringLiteral("three")));
        appender.flush();
        // The third record opens the file again and appends to it, so three line breaks remain and
        // the earlier text is kept.
        QCOMPARE(readAll(path).count(QLatin1Char('\n')), 3);
    }

    // The limit itself already rotates: 999 bytes stay in place and 1000 are moved away.
    void sizeAtStartUp_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("rotated");
        QTest::newRow("below the limit") << 999 << false;
        QTest::newRow("at the limit") << 1000 << true;
        QTest::newRow("over the limit") << 1500 << true;
    }
    void sizeAtStartUp() {
        QFETCH(int, size);
        QFETCH(bool, rotated);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kiosk.log"));
        writeFile(path, QByteArray(size, 'x'));
        RotatingFileAppender appender(path, {.maxFileSize = 1000});
        // No record is appended, so the rotation comes from the size found at the start alone.
        appender.flush();
        QCOMPARE(QFile::exists(appender.rotatedPath(1)), rotated);
        if (rotated) {
            // The old file is moved as a whole, with its exact size, and the new one opens with
            // the marker line.
            QCOMPARE(QFileInfo(appender.rotatedPath(1)).size(), size);
            QVERIFY(firstLine(path).endsWith(QStringLiteral(" INFO _ - Rotated log.")));
        } else {
            QCOMPARE(QFileInfo(path).size(), size);
        }
    }

    void rotationShiftsAllCopies() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kiosk.log"));
        for (int n = 1; n <= 10; ++n)
            writeFile(path + QLatin1Char('.') + QString::number(n), "copy " + QByteArray::number(n));
        // 8 + 100 = 108 bytes, which is over the limit of 100 and so causes a rotation at the
        // start.
        writeFile(path, "current " + QByteArray(100, 'x'));
        RotatingFileAppender appender(path, {.maxFileSize = 100});
        appender.append(record(QStringLiteral("after rotation")));
        appender.flush();

        QVERIFY(readAll(appender.rotatedPath(1)).startsWith(QStringLiteral("current ")));
        // Each copy moves up by one: the former .1 is now .2, and the former .9 is now .10. The
        // old "copy 10" has no place left and is gone.
        for (int n = 2; n <= 10; ++n)
            QCOMPARE(readAll(appender.rotatedPath(n)), QStringLiteral("copy %1").arg(n - 1));
        QVERIFY(!QFile::exists(appender.rotatedPath(11)));
        // The current file and ten copies, so the shift left no temporary or extra file behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 11);
        const QStringList lines = readAll(path).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].endsWith(QStringLiteral(" INFO _ - Rotated log.")));
        QVERIFY(lines[1].endsWith(QStringLiteral(" INFO Kiosk - after rotation")));
    }

    void rotationAfterRecordsWithGaps() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kiosk.log"));
        writeFile(path + QStringLiteral(".2"), "two");
        writeFile(path + QStringLiteral(".3"), "three (oldest)");
        // With an interval of zero the size is checked for every record. The missing .1 is the gap
        // that the shift has to cope with.
        RotatingFileAppender appender(path, {.maxFileSize = 200, .keptFiles = 3, .sizeCheckInterval = 0ms});
        const QString longText(150, QLatin1Char('y'));
        appender.append(record(QStringLiteral("first ") + longText));
        // The first line takes at most 26 + 14 + 6 + 150 + 1 = 197 bytes for time, level and
        // logger, "first ", the filler and the line break. That is just under 200, so longer text
        // here would rotate too early.
        QVERIFY(!QFile::exists(appender.rotatedPath(1)));
        appender.append(record(QStringLiteral("second ") + longText));
        appender.flush();

        const QString rotatedText = readAll(appender.rotatedPath(1));
        QVERIFY(rotatedText.contains(QStringLiteral("first ")));
        // The file is rotated after the write, so the record that exceeds the limit stays with the
        // ones before it and does not open the new file.
        QVERIFY2(rotatedText.contains(QStringLiteral("second ")), "the record that crossed the limit");
        // The former .2 moved here and replaced "three (oldest)", as only three copies are kept.
        // Nothing was there to become .2, so the gap moves up with the rest.
        QCOMPARE(readAll(appender.rotatedPath(3)), QStringLiteral("two"));
        QVERIFY(!QFile::exists(appender.rotatedPath(2)));
        QVERIFY(!QFile::exists(appender.rotatedPath(4)));
        QVERIFY(firstLine(path).endsWith(QStringLiteral(" INFO _ - Rotated log.")));
    }

    void sizeCheckedAtMostOncePerInterval() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kiosk.log"));
        // The one check at the start meets a new file, and the next is an hour away. Ten lines of
        // nearly 50 bytes can therefore pass the limit of 100 without a rotation.
        RotatingFileAppender appender(path, {.maxFileSize = 100, .sizeCheckInterval = 1h});
        for (int i = 0; i < 10; ++i)
            appender.append(record(QStringLiteral("record %1").arg(i)));
        appender.flush();
        QVERIFY(QFileInfo(path).size() > 100);
        QVERIFY(!QFile::exists(appender.rotatedPath(1)));
    }

    void writeFailureIsRetriedThenReported() {
        const ChildRun run = runInChild([] {
            // Qt's own note that /dev/full cannot seek is beside the point here.
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
            // On Linux this device can be opened, but writing to it fails as if the disk were
            // full, which separates a failing write from a failing open.
            RotatingFileAppender appender(QStringLiteral("/dev/full"));
            appender.append(record(QStringLiteral("lost")));
            appender.flush();
            return 0;
        });
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(lines.size() == 2, qPrintable(run.out));
        // The fixed beginning is 24 characters long, so a longer line is one that also names a
        // reason. The wording of the reason is left open.
        QVERIFY2(lines[0].startsWith(QStringLiteral("error while writing log ")) && lines[0].size() > 24,
                 qPrintable(lines[0]));
        QCOMPARE(lines[1], QStringLiteral("error while writing to logging file."));
    }

    void openFailureIsReported() {
        const ChildRun run = runInChild([] {
            // The parent directory does not exist, so the file cannot be created. There is no call
            // of flush(): the record is given up at the latest when the appender is destroyed at
            // the end of the body, and that must report it once.
            RotatingFileAppender appender(QStringLiteral("/nonexistent-kiosk-dir/kiosk.log"));
            appender.append(record(QStringLiteral("lost")));
            return 0;
        });
        QCOMPARE(run.out, QStringLiteral("error while writing to logging file.\n"));
    }

    void setupWritesFileAndConsole_data() {
        QTest::addColumn<bool>("silent");
        QTest::newRow("console") << false;
        QTest::newRow("silent") << true;
    }
    void setupWritesFileAndConsole() {
        QFETCH(bool, silent);
        test::ScratchHome home;
        const ChildRun run = runInChild([silent] {
            setupLoggingToFile(10, silent);
            getPrefixLogger(QStringLiteral("[main] ")).i(QStringLiteral("Verify command sent"));
            logger().d(QStringLiteral("not at level 10"));
            return 1; // ends like the verification run: right after logging, through exit()
        });
        // The chosen exit code must survive the logger's work at exit.
        QCOMPARE(run.exitCode, 1);
        const QStringList fileLines = readAll(logFilePath()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(fileLines.size(), 1);
        QVERIFY(fileLines[0].endsWith(QStringLiteral(" INFO Kiosk - [main] Verify command sent")));
        // The console line must equal the file line including its time, so both appenders have to
        // format the same record and not take the time anew.
        QCOMPARE(run.out, silent ? QString() : fileLines[0] + QLatin1Char('\n'));
        QCOMPARE(run.err, QString());
    }

    void setupRoutesQtMessages() {
        test::ScratchHome home;
        const ChildRun run = runInChild([] {
            // Level 1000 lets everything through, so the debug message is not lost to the
            // threshold. Silent mode keeps the console out of it.
            setupLoggingToFile(1000, true);
            qDebug("debug text");
            qInfo("info text");
            qWarning("warning text");
            qCritical("critical text");
            return 0;
        });
        QCOMPARE(run.exitCode, 0);
        const QString log = readAll(logFilePath());
        // Each Qt message type maps to one level, and the prefix "[Qt] " tells these lines from
        // the application's own.
        QVERIFY2(log.contains(QStringLiteral(" FINE Kiosk - [Qt] debug text\n")), qPrintable(log));
        QVERIFY(log.contains(QStringLiteral(" INFO Kiosk - [Qt] info text\n")));
        QVERIFY(log.contains(QStringLiteral(" WARNING Kiosk - [Qt] warning text\n")));
        QVERIFY(log.contains(QStringLiteral(" SEVERE Kiosk - [Qt] critical text\n")));
    }

    void setupWithoutLogDirectoryUsesConsole() {
        test::ScratchHome home;
        // A file where the log directory's parent should be: the directory cannot be made.
        writeFile(home.path() + QStringLiteral("/Library"), "not a directory");
        const ChildRun run = runInChild([] {
            setupLoggingToFile(10, false);
            logger().i(QStringLiteral("still running"));
            return 0;
        });
        QCOMPARE(run.exitCode, 0);
        // The failure is told on the error output, since there is no log file to hold it, and the
        // run goes on with the console alone.
        QVERIFY2(run.err.startsWith(QStringLiteral("Cannot create directory: ")), qPrintable(run.err));
        QVERIFY(run.out.endsWith(QStringLiteral(" INFO Kiosk - still running\n")));
    }

    void logPathFollowsHome() {
        test::ScratchHome home;
        QCOMPARE(getLogPath(), home.path() + QStringLiteral("/Library/Application Support/Velbrook"));
        // Without HOME the path has to come from the user's entry in the account database, which
        // the lines below read for comparison.
        qunsetenv("HOME");
        const passwd* account = getpwuid(getuid());
        QVERIFY(account);
        QCOMPARE(getLogPath(), QFile::decodeName(account->pw_dir) +
                                   QStringLiteral("/Library/Application Support/Velbrook"));
    }

    void captureDetachesWhenDone() {
        {
            // Asks for all levels, so the verbose record below is captured although level 10 would
            // drop it.
            test::LogCapture capture(LogLevel::All);
            logger().v(QStringLiteral("inside"));
            QVERIFY(capture.contains(QStringLiteral("FINEST Kiosk - inside")));
            capture.clear();
            QVERIFY(capture.lines().isEmpty());
        }
        // Leaving the block must undo the lowered threshold; INFO is what init() set through level
        // 10.
        QCOMPARE(logThreshold(), LogLevel::Info);
        test::LogCapture later;
        logger().i(QStringLiteral("after"));
        // The new capture starts empty and sees only its own record.
        QCOMPARE(later.messages(), QStringList{QStringLiteral("after")});
    }
};

// Provides the QCoreApplication whose event loop the file appender needs; the forked children
// inherit it and run that loop themselves.
QTEST_GUILESS_MAIN(TestLogging)
#include "tst_logging.moc"
