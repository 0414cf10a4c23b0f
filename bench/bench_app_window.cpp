#include "bench_app_window.h"

#include "screens/desktop_home/desktop_home_screen_state.h"

#include <QFile>
#include <QJsonDocument>
#include <QQuickItem>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace kiosk::bench {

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
    m_ui->grab(); // the first frame builds the scene
}

void reportFrameTimes(benchmark::State& state, std::vector<double> frames) {
    if (frames.empty())
        return;
    std::ranges::sort(frames);
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p95_ms"] = frames[frames.size() * 95 / 100];
    state.counters["worst_ms"] = frames.back();
    state.counters["worst_to_median"] = frames.back() / frames[frames.size() / 2];
}

} // namespace kiosk::bench
