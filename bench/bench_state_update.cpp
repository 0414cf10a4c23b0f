// A daemon report re-sends the whole state with one fileset's status changed (or every status): the
// work it costs, each beside BM_ParseJsonOnly/wide (bench_protocol.cpp) of the same size:
//   BM_StateUpdateUiThread/<case>  the UI thread's part: from the decoded message to the home
//                                  screen's models updated (budget: one changed 0.1x, all 1x)
//   BM_StateUpdateTotal/<case>     every thread's part: from the frame's bytes, decoded as the worker
//                                  does it, to the models updated (budget: one changed 1.5x)
// Each iteration switches between the state and its changed copy, so every report is a change; the
// decoder keeps the state before, as the session's worker does.
#include "api/desktop/orbid_message_decoder.h"
#include "api/desktop/orbid_server_api.h"
#include "bench_catalogues.h"
#include "screens/desktop_home/desktop_home_screen_state.h"
#include "services/app_configuration/mock_app_configuration_service.h"
#include "session_feed.h"
#include "utils/logging/logger.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <benchmark/benchmark.h>

using namespace kiosk;
using namespace kiosk::bench;

namespace {

// A session and a home screen that have shown the wide catalogue, and a decoder that has decoded it.
struct ShownCatalogue {
    explicit ShownCatalogue(StatusChange change)
        : messages{&controllerStateMessage(Catalogue::wide), &changedStateMessage(Catalogue::wide, change)} {
        ensureApplication();
        setLogLevel(10);
        SessionFeed::setSocketConnected(api, true);
        SessionFeed::handleMessage(api, decoder.decode(*messages[0]), decoder.filesetChanges());
        QCoro::waitFor(reloadHome(api, home));
    }

    // The next report's frame payload: the other one of the two messages.
    const QByteArray& nextMessage() { return *messages[++reports % 2]; }
    void update(MsgWrapper message) {
        SessionFeed::handleMessage(api, std::move(message), decoder.filesetChanges());
        QCoro::waitFor(reloadHome(api, home));
        // Row changes announced at the end of the event loop's turn are part of the update.
        QCoreApplication::sendPostedEvents();
        benchmark::DoNotOptimize(home.filteredCount());
    }

    const QByteArray* messages[2];
    qsizetype reports = 0;
    OrbidMessageDecoder decoder;
    MockAppConfigurationService configuration;
    OrbidServerApi api{configuration};
    DesktopHomeScreenState home;
};

void BM_StateUpdateUiThread(benchmark::State& state, StatusChange change) {
    ShownCatalogue shown(change);
    for (auto _ : state) {
        state.PauseTiming();
        MsgWrapper message = shown.decoder.decode(shown.nextMessage());
        state.ResumeTiming();
        shown.update(std::move(message));
    }
}

void BM_StateUpdateTotal(benchmark::State& state, StatusChange change) {
    ShownCatalogue shown(change);
    for (auto _ : state)
        shown.update(shown.decoder.decode(shown.nextMessage()));
}

} // namespace

BENCHMARK_CAPTURE(BM_StateUpdateUiThread, wide_one_changed, StatusChange::first)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StateUpdateUiThread, wide_all_changed, StatusChange::every)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StateUpdateTotal, wide_one_changed, StatusChange::first)->Unit(benchmark::kMillisecond);
