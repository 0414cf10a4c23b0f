// The home screen's reload after a daemon report: from the session's handled controller state to
// the screen's list model and category tree updated (no rendering), beside decoding the same
// catalogue:
//   BM_HomeReload/<size> vs BM_DecodeControllerState/<size> (bench_protocol.cpp)  (budget: at most 1x)
#include "api/desktop/orbid_server_api.h"
#include "bench_catalogues.h"
#include "models/fileset_catalogue.h"
#include "screens/desktop_home/desktop_home_screen_state.h"

#include <QCoro/QCoroTask>
#include <benchmark/benchmark.h>

using namespace kiosk;
using namespace kiosk::bench;

namespace {

// The screen's load, less the waits for the daemon: both lists, arranged, then shown.
QCoro::Task<> reload(OrbidServerApi& api, DesktopHomeScreenState& home) {
    QList<FilesetModel> filesets = co_await api.getFilesetsList();
    const QList<FilesetCategoryModel> categories = co_await api.getCategories();
    home.applyCatalogue(arrangeFilesetCatalogue(std::move(filesets), categories, home.searchAndFilter()));
}

void BM_HomeReload(benchmark::State& state, Catalogue catalogue) {
    OrbidServerApi& api = handledSession(catalogue);
    DesktopHomeScreenState home;
    QCoro::waitFor(reload(api, home)); // the first load decodes the icons
    for (auto _ : state) {
        QCoro::waitFor(reload(api, home));
        benchmark::DoNotOptimize(home.filteredCount());
        benchmark::DoNotOptimize(home.categoriesModel()->rowCount());
    }
    state.SetItemsProcessed(state.iterations() * optionsFor(catalogue).filesetCount);
}

} // namespace

BENCHMARK_CAPTURE(BM_HomeReload, typical, Catalogue::typical)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HomeReload, large, Catalogue::large)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HomeReload, wide, Catalogue::wide)->Unit(benchmark::kMillisecond);
