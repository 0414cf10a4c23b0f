#include "utils/logging/logger.h"
#include "utils/logging/rotating_file_appender.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace kiosk;

// The loop of BM_LogBelowThreshold without the log call: what a dropped record is
// measured against.
void BM_EmptyLoopBaseline(benchmark::State& state) {
    int value = 0;
    for (auto _ : state) {
        ++value;
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_EmptyLoopBaseline);

// A verbose record at the default level 10: it must be dropped before its message is built.
void BM_LogBelowThreshold(benchmark::State& state) {
    setLogLevel(10);
    const PrefixLogger log = getPrefixLogger(QStringLiteral("[bench] "));
    int value = 0;
    for (auto _ : state) {
        ++value;
        log.v([&] { return QStringLiteral("value %1").arg(value); });
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_LogBelowThreshold);

// For information: one INFO record formatted and written through the file appender.
void BM_LogToFile(benchmark::State& state) {
    QTemporaryDir directory;
    const auto appender =
        std::make_shared<RotatingFileAppender>(directory.filePath(QStringLiteral("kiosk.log")));
    addLogAppender(appender);
    setLogLevel(10);
    const PrefixLogger log = getPrefixLogger(QStringLiteral("[bench] "));
    for (auto _ : state)
        log.i(QStringLiteral("Connected to orbid"));
    appender->flush();
    removeLogAppender(appender);
}
BENCHMARK(BM_LogToFile);

} // namespace
