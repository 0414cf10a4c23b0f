// Frames of the home screen while its fileset grid scrolls, drawn with the whole window around it,
// against a window of the same size whose grid of the same geometry holds plain rectangles:
//   BM_GridScroll/wide (10,000 filesets) vs BM_GridScrollBaseline   (p95_ms, budgets.txt)
// Each iteration moves the grid by one wheel step and times it to the frame presented that shows it;
// the counters give the median, the 95th percentile and the worst frame in milliseconds.
// The pointer rests over the grid (the display's centre), as it does while the wheel scrolls: a step
// that brings another card under it is followed by a frame of its own for the new hover (Qt hands
// hover to what moved under the pointer at the next frame). That frame is let through, untimed,
// before the next step, so that each step is timed for its own frame and not for its predecessor's
// hover frame as well.
#include "bench_app_window.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <benchmark/benchmark.h>
#include <vector>

using namespace kiosk;
using namespace kiosk::bench;

namespace {

constexpr qreal kWheelStep = 40;
constexpr int kFrames = 500;

// Scrolls by one wheel step per iteration (back to the top at the end) and times each frame.
void scroll(benchmark::State& state, QQuickItem& flickable, FrameTimer& frames) {
    std::vector<double> times;
    std::vector<double> uiThread;
    qreal contentY = 0;
    for (auto _ : state) {
        contentY += kWheelStep;
        if (contentY > flickable.property("contentHeight").toReal() - flickable.height())
            contentY = 0;
        const double ms = frames.frameAfter([&] { flickable.setProperty("contentY", contentY); });
        if (ms < 0) {
            state.SkipWithError("the window drew no frame");
            return;
        }
        state.SetIterationTime(ms / 1e3);
        times.push_back(ms);
        uiThread.push_back(frames.uiThreadMs());
        // A frame synchronised after any the step asked for: the window is idle again.
        if (frames.frameAfter() < 0) {
            state.SkipWithError("the window drew no frame");
            return;
        }
    }
    reportFrameTimes(state, std::move(times));
    reportUiThreadTimes(state, std::move(uiThread));
}

void BM_GridScroll(benchmark::State& state, Catalogue catalogue) {
    AppWindow app(catalogue);
    if (app.error()) {
        state.SkipWithError(app.error());
        return;
    }
    scroll(state, app.grid(), app.frames());
}

// The grid's place and cells in the kiosk's window, read off the window itself.
struct GridGeometry {
    QRectF rect;
    qreal cellWidth = 0;
    qreal cellHeight = 0;
};

GridGeometry appGridGeometry() {
    AppWindow app(Catalogue::typical);
    if (app.error())
        return {};
    QQuickItem& grid = app.grid();
    return {grid.mapRectToScene(QRectF(0, 0, grid.width(), grid.height())),
            grid.property("cellWidth").toReal(), grid.property("cellHeight").toReal()};
}

// The least any window must do to scroll the same grid: a view of the same size and cells, its
// delegates reused, each a bordered rectangle.
void BM_GridScrollBaseline(benchmark::State& state) {
    ensureApplication();
    const GridGeometry geometry = appGridGeometry();
    if (geometry.rect.isEmpty()) {
        state.SkipWithError("the kiosk's grid could not be measured");
        return;
    }
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(QStringLiteral(R"(
import QtQuick
GridView {
    x: %1; y: %2; width: %3; height: %4
    cellWidth: %5; cellHeight: %6
    clip: true
    reuseItems: true
    model: %7
    delegate: Rectangle {
        width: GridView.view.cellWidth - 16
        height: GridView.view.cellHeight - 16
        radius: 8
        border.width: 1
        border.color: "#d0d0d0"
    }
}
)")
                          .arg(geometry.rect.x()).arg(geometry.rect.y())
                          .arg(geometry.rect.width()).arg(geometry.rect.height())
                          .arg(geometry.cellWidth).arg(geometry.cellHeight)
                          .arg(optionsFor(Catalogue::wide).filesetCount)
                          .toUtf8(),
                      QUrl());
    QQuickWindow window;
    window.resize(test::UiFixture::kWindowSize);
    std::unique_ptr<QQuickItem> grid(qobject_cast<QQuickItem*>(component.create()));
    if (!grid) {
        state.SkipWithError(qPrintable(component.errorString()));
        return;
    }
    grid->setParentItem(window.contentItem());
    window.show();
    FrameTimer frames(window);
    if (frames.frameAfter() < 0) { // the first frame builds the scene
        state.SkipWithError("the window drew no frame");
        return;
    }
    scroll(state, *grid, frames);
}

} // namespace

BENCHMARK_CAPTURE(BM_GridScroll, wide, Catalogue::wide)
    ->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridScrollBaseline)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
