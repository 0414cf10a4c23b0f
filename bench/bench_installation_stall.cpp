// The event loop's longest stall while orbid-sim plays an installation in a catalogue of 10,000
// filesets (each of its steps re-sends the whole state), in the running kiosk with its home screen:
// a 5 ms timer notes how late it fires. Each iteration is one installation (the fileset is set back
// to not installed before the next); the counters give the worst and the 99th percentile lateness.
#include "bench_catalogues.h"
#include "common/sim_process.h"
#include "common/ui_fixture.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QProcess>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <vector>

using namespace kiosk;
using namespace kiosk::bench;

namespace {

constexpr int kProbeMs = 5;

void BM_InstallationUiStall(benchmark::State& state) {
    ensureApplication();
    QTemporaryDir directory;
    const QString catalogue = directory.filePath(QStringLiteral("catalogue.json"));
    if (QProcess::execute(qEnvironmentVariable("KIOSK_BIN_DIR") + QStringLiteral("/orbid-sim"),
                          {"--generate", "10000", "--no-icons", "--output", catalogue}) != 0) {
        state.SkipWithError("orbid-sim could not generate the catalogue");
        return;
    }
    test::SimProcess sim(test::UiFixture::simArguments(catalogue));
    test::UiFixture ui(&sim);
    if (!ui.waitForState() || !ui.loadApp() || !QTest::qWaitFor([&ui] {
            const QQuickItem* count = ui.find(QStringLiteral("itemsCount"));
            return count && count->property("text").toString() == QLatin1String("10000");
        }, 60000)) {
        state.SkipWithError("the catalogue did not load");
        return;
    }
    const KioskFileset& fileset = ui.api().filesets().first();
    const qint64 id = fileset.filesetRevisionId;

    std::vector<double> lateness;
    QElapsedTimer clock;
    qint64 lastTick = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(kProbeMs);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        lateness.push_back(std::max(0.0, double(now - lastTick) / 1e6 - kProbeMs));
        lastTick = now;
    });
    for (auto _ : state) {
        sim.command(QStringLiteral("status %1 NOT_INSTALLED").arg(id));
        QTest::qWait(300); // the report of the reset is shown
        const auto from = qsizetype(lateness.size());
        clock.start();
        lastTick = 0;
        probe.start();
        QCoro::waitFor(ui.api().installFileset(id));
        const bool installed = QTest::qWaitFor([&] {
            const KioskFileset* now = ui.api().cachedFileset(id);
            return now && now->status == KioskFilesetStatus::installed;
        }, 30000);
        QTest::qWait(200); // the last report reaches the screen
        probe.stop();
        if (!installed) {
            state.SkipWithError("the installation did not finish");
            return;
        }
        state.SetIterationTime(*std::max_element(lateness.begin() + from, lateness.end()) / 1e3);
    }
    std::ranges::sort(lateness);
    state.counters["worst_stall_ms"] = lateness.back();
    state.counters["p99_stall_ms"] = lateness[lateness.size() * 99 / 100];
}

} // namespace

BENCHMARK(BM_InstallationUiStall)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
