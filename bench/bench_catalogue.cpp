// Catalogue costs, each beside its baseline:
//   BM_BuildFilesetModels/<size> vs BM_DecodeControllerState/<size> (bench_protocol.cpp)
//   BM_FilterFilesets/wide vs BM_TitleScan/wide
// (budgets in budgets.txt)
#include "api/desktop/orbid_server_api.h"
#include "bench_catalogues.h"
#include "models/fileset_model.h"
#include "models/fileset_list_model.h"
#include "utils/search_and_filter/fileset_filter_proxy_model.h"
#include "utils/search_and_filter/search_and_filter.h"

#include <QCoro/QCoroTask>
#include <benchmark/benchmark.h>
#include <array>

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

// Two searches in turn, so that every pass changes what is shown.
const std::array kSearchTexts = {QStringLiteral("sYnC 1"), QStringLiteral("sYnC 2")};

// A new search text through the home screen's filter model, which re-checks every row.
void BM_FilterFilesets(benchmark::State& state, Catalogue catalogue) {
    FilesetListModel list;
    list.setFilesets(filesetsList(handledSession(catalogue)));
    SearchAndFilter filters;
    filters.statusFilter().set(FilterStatus::notInstalled);
    FilesetFilterProxyModel shown(filters);
    shown.setSourceModel(&list);
    std::size_t next = 0;
    for (auto _ : state) {
        filters.searchFilter().set(kSearchTexts[next]);
        next = (next + 1) % kSearchTexts.size();
        benchmark::DoNotOptimize(shown.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * list.rowCount());
}

// The least a search must do: each title, lower-cased once as the models keep it, searched for the
// lower-cased text.
void BM_TitleScan(benchmark::State& state, Catalogue catalogue) {
    QStringList titles;
    for (const FilesetModel& fileset : filesetsList(handledSession(catalogue)))
        titles << fileset.lowerCaseTitle();
    std::size_t next = 0;
    for (auto _ : state) {
        const QString search = kSearchTexts[next].toLower();
        next = (next + 1) % kSearchTexts.size();
        qsizetype found = 0;
        for (const QString& title : titles)
            found += title.contains(search);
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
