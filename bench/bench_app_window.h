#pragma once

// The kiosk's whole window (frame, home screen, fileset grid) on a catalogue daemon (orbid-sim),
// shown and drawn by the window's own render loop: what the screens' benchmarks measure.
//
//   AppWindow app(Catalogue::wide);
//   if (app.error()) { state.SkipWithError(app.error()); return; }
//   double ms = app.frame([&] { app.home().setSearchText("sync"); });   // to the frame that shows it
//
// scripts/bench runs them on a virtual X display (Xvfb) with the OpenGL renderer, as the kiosk runs
// on a desktop; started by hand without QT_QPA_PLATFORM, kiosk-bench draws offscreen (Qt Quick's
// software renderer), which repaints only what changed and so compares differently.

#include "bench_catalogues.h"
#include "common/sim_process.h"
#include "common/ui_fixture.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <vector>

class QQuickItem;
class QQuickWindow;

namespace kiosk {
class DesktopHomeScreenState;
}

namespace kiosk::bench {

// Times what a shown window pays for a change: from the change, made on the UI thread, to the
// first frame synchronised after it being presented (frameSwapped), whichever thread renders.
class FrameTimer {
public:
    // Waits until the window is exposed.
    explicit FrameTimer(QQuickWindow& window);

    // Makes the change, asks for a frame and waits for it; its time in milliseconds, or a negative
    // value when no frame came within 10 s. Without a change, one frame of the unchanged window.
    double frameAfter(const std::function<void()>& change = {});
    // For the last frameAfter: the time from the change to that frame's synchronisation, the UI
    // thread's part (the change, then polishing and handing the scene over) without the rendering.
    double uiThreadMs() const { return double(m_synchronisedNs) / 1e6; }

private:
    QQuickWindow& m_window;
    QObject m_receiver; // on the UI thread: frames swapped on the render thread wake it
    QElapsedTimer m_clock;
    std::atomic<bool> m_armed = false;
    std::atomic<bool> m_synchronised = false;
    std::atomic<bool> m_presented = false;
    std::atomic<qint64> m_presentedNs = 0;
    std::atomic<qint64> m_synchronisedNs = 0;
};

class AppWindow {
public:
    // Starts the simulator with the catalogue and waits until the grid shows all of it.
    explicit AppWindow(Catalogue catalogue);

    // Null once the catalogue is shown; otherwise what went wrong.
    const char* error() const { return m_error; }

    OrbidServerApi& api() { return m_ui->api(); }
    QQuickItem& grid() { return *m_grid; }
    DesktopHomeScreenState& home() { return *m_home; }
    FrameTimer& frames() { return *m_frames; }
    // See FrameTimer::frameAfter.
    double frame(const std::function<void()>& change = {}) { return m_frames->frameAfter(change); }

private:
    QTemporaryDir m_directory;
    std::unique_ptr<test::SimProcess> m_sim;
    std::unique_ptr<test::UiFixture> m_ui;
    std::unique_ptr<FrameTimer> m_frames;
    QQuickItem* m_grid = nullptr;
    DesktopHomeScreenState* m_home = nullptr;
    const char* m_error = nullptr;
};

// Frame times in milliseconds reported as counters: median_ms, p95_ms, worst_ms, and worst_to_median
// (the worst frame over the median).
void reportFrameTimes(benchmark::State& state, std::vector<double> frames);
// The UI thread's part of the same frames (FrameTimer::uiThreadMs): ui_median_ms and ui_p95_ms, so
// that a frame's time splits into the UI thread's and the renderer's.
void reportUiThreadTimes(benchmark::State& state, std::vector<double> parts);

} // namespace kiosk::bench
