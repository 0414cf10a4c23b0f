// The home screen in the kiosk's whole window, shown, against a catalogue daemon (orbid-sim); each
// case ends with the next frame presented, since the grid's items are made and laid out for it.
// Budgets in budgets.txt:
//   BM_SearchKeystroke/<size>: a new applied search text, through the screen's filter model and grid,
//                              vs BM_FrameOnly/<size> (a frame of the same window, nothing changed)
//   BM_HomeReload/<size>: the reload after a daemon report, on the UI thread up to the frame that
//                         shows it being handed to the renderer, vs BM_ParseJsonOnly/<size> (parsing
//                         the same state's bytes; counter reload_ms: the reload alone, without the frame)
#include "api/desktop/orbid_server_api.h"
#include "bench_app_window.h"
#include "screens/desktop_home/desktop_home_screen_state.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <array>
#include <vector>

using namespace kiosk;
using namespace kiosk::bench;

namespace {

// The iteration's time is its frame's; false (the case skipped) when the window drew none.
bool setFrameTime(benchmark::State& state, double ms) {
    if (ms < 0) {
        state.SkipWithError("the window drew no frame");
        return false;
    }
    state.SetIterationTime(ms / 1e3);
    return true;
}

void BM_HomeReload(benchmark::State& state, Catalogue catalogue) {
    AppWindow app(catalogue);
    if (app.error()) {
        state.SkipWithError(app.error());
        return;
    }
    std::vector<double> reloads;
    for (auto _ : state) {
        QElapsedTimer reload;
        const double presented = app.frame([&] {
            reload.start();
            QCoro::waitFor(reloadHome(app.api(), app.home()));
            reloads.push_back(double(reload.nsecsElapsed()) / 1e6);
        });
        if (!setFrameTime(state, presented < 0 ? presented : app.frames().uiThreadMs()))
            return;
    }
    // The reload itself, without the frame that shows it.
    std::ranges::sort(reloads);
    if (!reloads.empty())
        state.counters["reload_ms"] = reloads[reloads.size() / 2];
    state.SetItemsProcessed(state.iterations() * optionsFor(catalogue).filesetCount);
}

// A word typed and erased again, one applied text per iteration: the grid narrows, widens, and
// comes back to the whole catalogue.
const std::array kSearchTexts = {QStringLiteral("s"),   QStringLiteral("sy"), QStringLiteral("syn"),
                                 QStringLiteral("sync"), QStringLiteral("syn"), QStringLiteral("sy"),
                                 QStringLiteral("s"),   QString()};

void BM_SearchKeystroke(benchmark::State& state, Catalogue catalogue) {
    AppWindow app(catalogue);
    if (app.error()) {
        state.SkipWithError(app.error());
        return;
    }
    std::size_t next = 0;
    for (auto _ : state) {
        const double ms = app.frame([&] { app.home().setSearchText(kSearchTexts[next]); });
        next = (next + 1) % kSearchTexts.size();
        if (!setFrameTime(state, ms))
            return;
    }
}

void BM_FrameOnly(benchmark::State& state, Catalogue catalogue) {
    AppWindow app(catalogue);
    if (app.error()) {
        state.SkipWithError(app.error());
        return;
    }
    std::vector<double> uiThread;
    for (auto _ : state) {
        if (!setFrameTime(state, app.frame()))
            return;
        uiThread.push_back(app.frames().uiThreadMs());
    }
    reportUiThreadTimes(state, std::move(uiThread));
}

// Each case starts a window against its own simulator: fixed iteration counts keep it to one start.
constexpr int kReloads = 10;
constexpr int kFrames = 48; // six times the typed word and back

} // namespace

BENCHMARK_CAPTURE(BM_HomeReload, typical, Catalogue::typical)
    ->Iterations(kReloads)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HomeReload, large, Catalogue::large)
    ->Iterations(kReloads)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HomeReload, wide, Catalogue::wide)
    ->Iterations(kReloads)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke, typical, Catalogue::typical)
    ->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FrameOnly, typical, Catalogue::typical)
    ->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke, wide, Catalogue::wide)
    ->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FrameOnly, wide, Catalogue::wide)
    ->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
