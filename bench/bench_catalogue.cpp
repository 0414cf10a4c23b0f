// Catalogue costs, each beside its baseline:
//   BM_BuildFilesetModels/<size> vs BM_DecodeControllerState/<size> (bench_protocol.cpp)
//                                                                     (budget: at most 0.5x)
//   BM_FilterFilesets/wide vs BM_TitleScan/wide                       (budget: at most 1.5x)
#include "api/desktop/orbid_server_api.h"
#include "bench_catalogues.h"
#include "models/fileset_model.h"
#include "utils/search_and_filter/search_and_filter.h"

#include <QCoro/QCoroTask>
#include <benchmark/benchmark.h>

using namespace kiosk;
using namespace kiosk::bench;

namespace {

// Runs the coroutine to its end, so a benchmark can time it like a plain call. The application
// object that waitFor() needs comes from handledSession().
QList<FilesetModel> filesetsList(OrbidServerApi& api) {
    return QCoro::waitFor(api.getFilesetsList());
}

// Every model's icon, as if each item were on screen: after the first round, cache lookups only.
qsizetype touchIcons(const QList<FilesetModel>& filesets) {
    // The total gives callers a result to pass to DoNotOptimize(), so the lookups are not
    // optimised away. A fileset without an icon adds 0.
    qsizetype bytes = 0;
    for (const FilesetModel& fileset : filesets)
        bytes += fileset.iconData().value_or(QByteArray()).size();
    return bytes;
}

void BM_BuildFilesetModels(benchmark::State& state, Catalogue catalogue) {
    OrbidServerApi& api = handledSession(catalogue);
    touchIcons(filesetsList(api)); // the first load decodes the icons
    for (auto _ : state) {
        const QList<FilesetModel> filesets = filesetsList(api);
        benchmark::DoNotOptimize(touchIcons(filesets));
    }
    // An item is one fileset: 10 iterations over the typical catalogue's 200 count as 2,000.
    state.SetItemsProcessed(state.iterations() * optionsFor(catalogue).filesetCount);
}

// Shared by the filter benchmark and its title-scan baseline, so both look for the same text.
const QString kSearchText = QStringLiteral("sYnC 1");

void BM_FilterFilesets(benchmark::State& state, Catalogue catalogue) {
    // Loaded before the loop, so building the models is not part of the filter's time.
    const QList<FilesetModel> filesets = filesetsList(handledSession(catalogue));
    SearchAndFilter filters;
    filters.searchFilter().set(kSearchText);
    // Comes on top of the text search, work that BM_TitleScan does not do.
    filters.statusFilter().set(FilterStatus::notInstalled);
    for (auto _ : state) {
        const QList<FilesetModel> shown = getFilteredFilesets(filesets, filters, nullptr);
        benchmark::DoNotOptimize(shown.size());
    }
    state.SetItemsProcessed(state.iterations() * filesets.size());
}

// The baseline for BM_FilterFilesets: a bare case-insensitive search. The titles are copied out
// first, which keeps access to the models out of the measured loop.
void BM_TitleScan(benchmark::State& state, Catalogue catalogue) {
    QStringList titles;
    for (const FilesetModel& fileset : filesetsList(handledSession(catalogue)))
        titles << fileset.title();
    for (auto _ : state) {
        qsizetype found = 0;
        for (const QString& title : titles)
            found += title.contains(kSearchText, Qt::CaseInsensitive);
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * titles.size());
}

} // namespace

BENCHMARK_CAPTURE(BM_BuildFilesetModels, typical, Catalogue::typical)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildFilesetModels, large, Catalogue::large)->Unit(benchmark::kMillisecond);
// The wide catalogue is generated without icons, so this run weighs the number of models rather
// than their icon data.
BENCHMARK_CAPTURE(BM_BuildFilesetModels, wide, Catalogue::wide)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterFilesets, wide, Catalogue::wide)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TitleScan, wide, Catalogue::wide)->Unit(benchmark::kMicrosecond);
