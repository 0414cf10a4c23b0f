// The session's handling of a decoded controller state (cache, status trackers, the FINEST log calls
// at the default level), against its budget of at most 1 ms per 1,000 filesets: the counter
// "ms_per_1000_filesets" reads the figure off directly.

#include "api/desktop/orbid_server_api.h"
#include "bench_catalogues.h"
#include "session_feed.h"
#include "services/app_configuration/mock_app_configuration_service.h"
#include "utils/logging/logger.h"

#include <benchmark/benchmark.h>

using namespace kiosk;
using namespace kiosk::bench;

namespace {

void BM_HandleControllerState(benchmark::State& state, Catalogue catalogue) {
    ensureApplication();
    setLogLevel(10);
    const ControllerState& decoded = decodedControllerState(catalogue);
    MockAppConfigurationService configuration;
    OrbidServerApi api(configuration);
    SessionFeed::setSocketConnected(api, true);
    SessionFeed::handleControllerState(api, decoded); // the trackers exist from now on
    for (auto _ : state)
        SessionFeed::handleControllerState(api, decoded);
    const double filesets = double(decoded.fileset.size());
    state.SetItemsProcessed(state.iterations() * qint64(filesets));
    // Seconds per million filesets is milliseconds per thousand.
    state.counters["ms_per_1000_filesets"] =
        benchmark::Counter(double(state.iterations()) * filesets / 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK_CAPTURE(BM_HandleControllerState, typical, Catalogue::typical)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HandleControllerState, large, Catalogue::large)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HandleControllerState, wide, Catalogue::wide)->Unit(benchmark::kMillisecond);
