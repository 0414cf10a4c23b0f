#pragma once

// The kiosk's whole window (frame, home screen, fileset grid) on a catalogue daemon (orbid-sim),
// drawn offscreen: what the screens' benchmarks measure.
//
//   AppWindow app(Catalogue::wide);
//   if (app.error()) { state.SkipWithError(app.error()); return; }
//   app.home().setSearchText("sync");
//   app.frame();                          // one frame drawn, as the window would show it

#include "bench_catalogues.h"
#include "common/sim_process.h"
#include "common/ui_fixture.h"

#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

class QQuickItem;

namespace kiosk {
class DesktopHomeScreenState;
}

namespace kiosk::bench {

class AppWindow {
public:
    // Starts the simulator with the catalogue and waits until the grid shows all of it.
    explicit AppWindow(Catalogue catalogue);

    // Null once the catalogue is shown; otherwise what went wrong.
    const char* error() const { return m_error; }

    OrbidServerApi& api() { return m_ui->api(); }
    QQuickItem& grid() { return *m_grid; }
    DesktopHomeScreenState& home() { return *m_home; }
    // Draws one frame of the whole window.
    QImage frame() { return m_ui->grab(); }

private:
    QTemporaryDir m_directory;
    std::unique_ptr<test::SimProcess> m_sim;
    std::unique_ptr<test::UiFixture> m_ui;
    QQuickItem* m_grid = nullptr;
    DesktopHomeScreenState* m_home = nullptr;
    const char* m_error = nullptr;
};

// Frame times in milliseconds reported as counters: median_ms, p95_ms, worst_ms, and worst_to_median
// (the worst frame over the median).
void reportFrameTimes(benchmark::State& state, std::vector<double> frames);

} // namespace kiosk::bench
