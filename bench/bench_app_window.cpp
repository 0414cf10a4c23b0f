#include "bench_app_window.h"

#include "screens/desktop_home/desktop_home_screen_state.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QFile>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <string>

namespace kiosk::bench {

FrameTimer::FrameTimer(QQuickWindow& window) : m_window(window) {
    // Both run on the thread that renders, the UI thread blocked during the synchronisation: a frame
    // synchronised after the change is one that shows it.
    QObject::connect(&window, &QQuickWindow::beforeSynchronizing, &m_receiver, [this] {
        if (m_armed && !m_synchronised.exchange(true))
            m_synchronisedNs = m_clock.nsecsElapsed();
    }, Qt::DirectConnection);
    QObject::connect(&window, &QQuickWindow::frameSwapped, &m_receiver, [this] {
        if (!m_synchronised || !m_armed.exchange(false))
            return;
        m_presentedNs = m_clock.nsecsElapsed();
        m_presented = true;
    }, Qt::DirectConnection);
    // An event for the UI thread, so that its wait below wakes.
    QObject::connect(&window, &QQuickWindow::frameSwapped, &m_receiver, [] {}, Qt::QueuedConnection);
    // Not exposed, it draws no frames: the first frame's wait tells.
    if (!QTest::qWaitForWindowExposed(&window))
        qWarning("kiosk-bench: the window was not exposed");
}

double FrameTimer::frameAfter(const std::function<void()>& change) {
    m_synchronised = false;
    m_presented = false;
    m_clock.start();
    // What the app's event loop does between frames: the loop here only processes events, which
    // would leave the items a view let go (deleted later) alive for ever.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (change)
        change();
    // Armed after the change: a change that runs the event loop (a reload) may draw frames of its
    // own on the way, which do not show all of it.
    m_armed = true;
    m_window.update();
    const QDeadlineTimer deadline(10000);
    while (!m_presented && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    m_armed = false;
    return m_presented ? double(m_presentedNs) / 1e6 : -1;
}

AppWindow::AppWindow(Catalogue catalogue) {
    ensureApplication();
    const QString file = m_directory.filePath(QStringLiteral("catalogue.json"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(QJsonDocument(orbidsim::generateCatalogue(optionsFor(catalogue))).toJson()) < 0) {
        m_error = "the catalogue could not be written";
        return;
    }
    out.close();
    m_sim = std::make_unique<test::SimProcess>(test::UiFixture::simArguments(file));
    m_ui = std::make_unique<test::UiFixture>(m_sim.get());
    if (!m_sim->started() || !m_ui->waitForState() || !m_ui->loadApp()) {
        m_error = "the home screen did not load";
        return;
    }
    const QString expectedCount = QString::number(optionsFor(catalogue).filesetCount);
    const bool loaded = QTest::qWaitFor([this, &expectedCount] {
        const QQuickItem* count = m_ui->find(QStringLiteral("itemsCount"));
        return count && count->property("text").toString() == expectedCount;
    }, 60000);
    m_grid = m_ui->find(QStringLiteral("filesetGrid"));
    // The grid's list item holds the screen's state.
    if (m_grid && m_grid->parentItem())
        m_home = m_grid->parentItem()->property("home").value<DesktopHomeScreenState*>();
    if (!loaded || !m_grid || !m_home) {
        m_error = "the catalogue was not shown";
        return;
    }
    m_frames = std::make_unique<FrameTimer>(*m_ui->window());
    if (m_frames->frameAfter() < 0) // the first frame builds the scene
        m_error = "the window draws no frames";
}

namespace {
// Sorts the times and reports <prefix>median_ms and <prefix>p95_ms; the median.
double reportMedianAndP95(benchmark::State& state, std::vector<double>& times, const std::string& prefix) {
    std::ranges::sort(times);
    const double median = times[times.size() / 2];
    state.counters[prefix + "median_ms"] = median;
    state.counters[prefix + "p95_ms"] = times[times.size() * 95 / 100];
    return median;
}
} // namespace

void reportFrameTimes(benchmark::State& state, std::vector<double> frames) {
    if (frames.empty())
        return;
    const double median = reportMedianAndP95(state, frames, "");
    state.counters["worst_ms"] = frames.back();
    state.counters["worst_to_median"] = frames.back() / median;
}

void reportUiThreadTimes(benchmark::State& state, std::vector<double> parts) {
    if (!parts.empty())
        reportMedianAndP95(state, parts, "ui_");
}

} // namespace kiosk::bench
