// Frames of the home screen while its fileset grid scrolls, drawn with the whole window around it,
// against a window of the same size whose grid of the same geometry holds plain rectangles:
//   BM_GridScroll/wide (10,000 filesets) vs BM_GridScrollBaseline   (p95_ms, budgets.txt)
// The steps are paced like a display's frames: each wheel step starts on a 60 Hz tick, and its frame
// is timed from the change to the frame presented that shows it; the rest of the period the event
// loop runs untimed, as it does between a display's vsyncs. That time between frames is where Qt
// builds the items a view keeps ready beyond its edges (its cache buffer, made by asynchronous
// incubation), so steps made back to back would charge the frames with work a display keeps out of
// them. The counters give the median, the 95th percentile and the worst frame in milliseconds (and
// the worst frame's UI-thread part), the cards (delegates) made inside the timed frames and between
// them, so that work moved out of the frames can be told from work not done, and the steps that
// began late because the work between frames ran past the tick.
// The pointer rests over the grid (the display's centre), as it does while the wheel scrolls: a step
// that brings another card under it is followed by a frame of its own for the new hover (Qt hands
// hover to what moved under the pointer at the next frame). That frame is let through, untimed,
// before the next tick, so that each step is timed for its own frame and not for its predecessor's
// hover frame as well.
#include "bench_app_window.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

using namespace kiosk;
using namespace kiosk::bench;

namespace {

constexpr qreal kWheelStep = 40;
constexpr int kFrames = 500;
constexpr qint64 kFramePeriodNs = 1'000'000'000 / 60;
// A step this much past its tick began late: the work between frames ran into the frame's time.
constexpr qint64 kLateNs = 1'000'000;

// The view's delegates made since the last call: each is marked as it is first seen, so that a new
// delegate at the address of one deleted meanwhile still counts.
int newDelegates(const QQuickItem& content) {
    static const char* const kSeen = "benchSeen";
    int made = 0;
    for (QQuickItem* child : content.childItems()) {
        if (!child->property(kSeen).isValid()) {
            child->setProperty(kSeen, true);
            ++made;
        }
    }
    return made;
}

// Runs the event loop until the deadline, as the app's loop runs between frames: timers (the
// incubation's among them) fire and the items a view let go are deleted.
void runEventLoopUntil(const QDeadlineTimer& deadline) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Whole milliseconds, rounded down: a timer's wake-up comes a little after its time.
    const qint64 remainingMs = deadline.remainingTimeNSecs() / 1'000'000;
    if (remainingMs <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(std::chrono::milliseconds(remainingMs), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Scrolls by one wheel step per 60 Hz tick (back to the top at the end) and times each frame.
void scroll(benchmark::State& state, QQuickItem& flickable, FrameTimer& frames) {
    const QQuickItem* content = flickable.property("contentItem").value<QQuickItem*>();
    if (!content) {
        state.SkipWithError("the view has no content item");
        return;
    }
    std::vector<double> times;
    std::vector<double> uiThread;
    int madeInFrames = 0;
    int madeBetweenFrames = 0;
    int lateSteps = 0;
    newDelegates(*content);
    qreal contentY = 0;
    QElapsedTimer display;
    display.start();
    // The first tick a period after the display starts, as every later one follows a period of its
    // own: the set-up's last frame leaves work for the event loop (2 ms of it on the UI thread after
    // the kiosk's catalogue has been shown), which a step made at once would charge to its frame.
    qint64 tickNs = kFramePeriodNs;
    for (auto _ : state) {
        runEventLoopUntil(QDeadlineTimer(std::chrono::nanoseconds(tickNs - display.nsecsElapsed())));
        if (display.nsecsElapsed() - tickNs > kLateNs)
            ++lateSteps;
        madeBetweenFrames += newDelegates(*content);
        contentY += kWheelStep;
        if (contentY > flickable.property("contentHeight").toReal() - flickable.height())
            contentY = 0;
        const double ms = frames.frameAfter([&] { flickable.setProperty("contentY", contentY); });
        if (ms < 0) {
            state.SkipWithError("the window drew no frame");
            return;
        }
        madeInFrames += newDelegates(*content);
        state.SetIterationTime(ms / 1e3);
        times.push_back(ms);
        uiThread.push_back(frames.uiThreadMs());
        // A frame synchronised after any the step asked for: the window is idle again.
        if (frames.frameAfter() < 0) {
            state.SkipWithError("the window drew no frame");
            return;
        }
        // The next tick; one the frames ran past is missed, as a display would miss it.
        tickNs += kFramePeriodNs;
        while (tickNs < display.nsecsElapsed())
            tickNs += kFramePeriodNs;
    }
    // The worst frame's own UI-thread part: whether it was the change and its bindings that cost, or
    // the rendering and presenting after them.
    if (!times.empty())
        state.counters["worst_ui_ms"] = uiThread[std::ranges::max_element(times) - times.begin()];
    reportFrameTimes(state, std::move(times));
    reportUiThreadTimes(state, std::move(uiThread));
    state.counters["cards_in_frames"] = madeInFrames;
    state.counters["cards_between_frames"] = madeBetweenFrames;
    state.counters["late_steps"] = lateSteps;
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
    int cacheBuffer = 0;
};

GridGeometry appGridGeometry() {
    AppWindow app(Catalogue::typical);
    if (app.error())
        return {};
    QQuickItem& grid = app.grid();
    return {grid.mapRectToScene(QRectF(0, 0, grid.width(), grid.height())),
            grid.property("cellWidth").toReal(), grid.property("cellHeight").toReal(),
            grid.property("cacheBuffer").toInt()};
}

// The least any window must do to scroll the same grid: a view of the same size, cells and cache
// buffer, its delegates reused, each a bordered rectangle.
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
    cacheBuffer: %7
    clip: true
    reuseItems: true
    model: %8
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
                          .arg(geometry.cellWidth).arg(geometry.cellHeight).arg(geometry.cacheBuffer)
                          .arg(optionsFor(Catalogue::wide).filesetCount)
                          .toUtf8(),
                      QUrl());
    QQuickWindow window;
    window.resize(test::UiFixture::kWindowSize);
    // As the kiosk's engine: items made asynchronously are built between the window's frames.
    engine.setIncubationController(window.incubationController());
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
