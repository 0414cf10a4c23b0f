// Frames of the home screen while its fileset grid scrolls, drawn offscreen by the software
// renderer with the whole frame around it, against a catalogue daemon (orbid-sim):
//   BM_GridScroll/wide (10,000 filesets) vs BM_GridScroll/empty (no filesets, same window)
// Each iteration moves the grid by one wheel step and draws one frame; the counters give the median,
// the 95th percentile and the worst frame in milliseconds.
#include "bench_catalogues.h"
#include "common/sim_process.h"
#include "common/ui_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <vector>

using namespace kiosk;
using namespace kiosk::bench;

namespace {

constexpr qreal kWheelStep = 40;

// The catalogue file orbid-sim serves: 10,000 generated filesets, or none.
QString catalogueFile(const QTemporaryDir& directory, bool wide) {
    const QString file = directory.filePath(QStringLiteral("catalogue.json"));
    QStringList arguments{QStringLiteral("--generate"), wide ? QStringLiteral("10000") : QStringLiteral("0"),
                          QStringLiteral("--no-icons"), QStringLiteral("--output"), file};
    if (QProcess::execute(qEnvironmentVariable("KIOSK_BIN_DIR") + QStringLiteral("/orbid-sim"), arguments) != 0)
        return {};
    return file;
}

void BM_GridScroll(benchmark::State& state, bool wide) {
    ensureApplication();
    QTemporaryDir directory;
    const QString catalogue = catalogueFile(directory, wide);
    if (catalogue.isEmpty()) {
        state.SkipWithError("orbid-sim could not generate the catalogue");
        return;
    }
    test::SimProcess sim(test::UiFixture::simArguments(catalogue));
    test::UiFixture ui(&sim);
    if (!ui.waitForState() || !ui.loadApp()) {
        state.SkipWithError("the home screen did not load");
        return;
    }
    const QString expectedCount = wide ? QStringLiteral("10000") : QStringLiteral("0");
    const bool loaded = QTest::qWaitFor([&ui, &expectedCount] {
        const QQuickItem* count = ui.find(QStringLiteral("itemsCount"));
        return count && count->property("text").toString() == expectedCount;
    }, 60000);
    QQuickItem* grid = ui.find(QStringLiteral("filesetGrid"));
    if (!loaded || !grid) {
        state.SkipWithError("the catalogue did not load");
        return;
    }
    ui.grab(); // the first frame builds the scene

    std::vector<double> frames;
    qreal contentY = 0;
    for (auto _ : state) {
        contentY += kWheelStep;
        const qreal end = grid->property("contentHeight").toReal() - grid->height();
        if (contentY > end)
            contentY = 0;
        QElapsedTimer timer;
        timer.start();
        grid->setProperty("contentY", contentY);
        benchmark::DoNotOptimize(ui.grab());
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        frames.push_back(seconds * 1e3);
    }
    std::ranges::sort(frames);
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p95_ms"] = frames[frames.size() * 95 / 100];
    state.counters["worst_ms"] = frames.back();
}

} // namespace

BENCHMARK_CAPTURE(BM_GridScroll, wide, true)->Iterations(500)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GridScroll, empty, false)->Iterations(500)->UseManualTime()->Unit(benchmark::kMillisecond);
