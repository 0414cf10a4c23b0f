// kiosk-cold-start: how long the kiosk takes from its process's start to the first frame of its
// window and to the catalogue drawn, or (--bare) how long a bare Qt Quick window takes to its first
// frame, with the same Qt, style and display.
//
//   VELBROOK_ORBID_PLIST=... kiosk-cold-start --start-ns "$(date +%s%N)" --filesets 10000
//   kiosk-cold-start --start-ns "$(date +%s%N)" --bare
//
// Prints "first_frame_ms <ms>" and, for the kiosk, "catalogue_ms <ms>" and "show_ms <ms>". The
// kiosk's window is asked forward (show_ms) as soon as its root screen has started, as a second
// launch would ask it: what comes before is the start-up's, what comes after the first frame's.

#include "host_channel.h"
#include "main_desktop.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTextStream>
#include <QTimer>
#include <atomic>
#include <chrono>

namespace {

qint64 nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

QQuickItem* findItem(QQuickItem* item, const QString& objectName) {
    if (!item || item->objectName() == objectName)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findItem(child, objectName))
            return found;
    return nullptr;
}

// Records the swap time of the first frame, and of the first frame drawn once `ready` held before
// it was drawn; quits when both are known. Frames may be swapped on the render thread.
class FrameProbe : public QObject {
public:
    FrameProbe(QQuickWindow& window, qint64 startNs, std::function<bool()> ready)
        : m_startNs(startNs), m_ready(std::move(ready)) {
        connect(&window, &QQuickWindow::afterAnimating, this, [this] {
            if (!m_readyBeforeFrame && m_ready())
                m_readyBeforeFrame = true;
        });
        connect(&window, &QQuickWindow::frameSwapped, this, [this] {
            const qint64 now = nowNs();
            qint64 none = 0;
            m_firstFrameNs.compare_exchange_strong(none, now);
            none = 0;
            if (m_readyBeforeFrame)
                m_readyFrameNs.compare_exchange_strong(none, now);
            if (m_readyFrameNs != 0)
                QMetaObject::invokeMethod(this, [this] { report(); }, Qt::QueuedConnection);
        }, Qt::DirectConnection);
    }

private:
    void report() {
        if (m_reported)
            return;
        m_reported = true;
        QTextStream(stdout) << "first_frame_ms " << double(m_firstFrameNs - m_startNs) / 1e6 << '\n'
                            << "catalogue_ms " << double(m_readyFrameNs - m_startNs) / 1e6 << Qt::endl;
        QCoreApplication::exit(0);
    }

    qint64 m_startNs;
    std::function<bool()> m_ready;
    std::atomic<bool> m_readyBeforeFrame = false;
    std::atomic<qint64> m_firstFrameNs = 0;
    std::atomic<qint64> m_readyFrameNs = 0;
    bool m_reported = false;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Velbrook Kiosk"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("velbrook.com"));

    QCommandLineParser parser;
    const QCommandLineOption startNs(QStringLiteral("start-ns"), QStringLiteral("When the process was started."),
                                     QStringLiteral("ns since the epoch"));
    const QCommandLineOption filesets(QStringLiteral("filesets"), QStringLiteral("The catalogue's size."),
                                      QStringLiteral("count"));
    const QCommandLineOption bare(QStringLiteral("bare"), QStringLiteral("A bare window instead of the kiosk."));
    parser.addOptions({startNs, filesets, bare});
    parser.process(application);
    const qint64 start = parser.value(startNs).toLongLong();
    if (start <= 0)
        return 2;
    QTimer::singleShot(60000, [] {
        QTextStream(stderr) << "kiosk-cold-start: timed out" << Qt::endl;
        QCoreApplication::exit(1);
    });

    std::unique_ptr<FrameProbe> probe;
    if (parser.isSet(bare)) {
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        auto* engine = new QQmlApplicationEngine(&application);
        engine->loadData("import QtQuick\nimport QtQuick.Controls\n"
                         "ApplicationWindow { visible: true; width: 1280; height: 682;"
                         " Rectangle { anchors.fill: parent; color: \"white\" } }");
        auto* window = qobject_cast<QQuickWindow*>(engine->rootObjects().value(0));
        if (!window)
            return 2;
        probe = std::make_unique<FrameProbe>(*window, start, [] { return true; });
        return application.exec();
    }

    // The app starts as under its host; the window is asked forward once its root screen started.
    kiosk::host::HostChannel channel;
    const QByteArray program = QCoreApplication::arguments().constFirst().toUtf8();
    const char* const arguments[] = {program.constData()};
    channel.connectApp(kioskAppStart(1, arguments, channel.endpoint()));
    const QString expectedCount = parser.value(filesets);
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QQuickWindow* window = kiosk::startedKioskWindow();
        if (!window)
            return;
        poll.stop();
        probe = std::make_unique<FrameProbe>(*window, start, [window, expectedCount] {
            const QQuickItem* count = findItem(window->contentItem(), QStringLiteral("itemsCount"));
            const QQuickItem* grid = findItem(window->contentItem(), QStringLiteral("filesetGrid"));
            return count && grid && grid->isVisible() && count->property("text").toString() == expectedCount;
        });
        const qint64 askedNs = nowNs();
        channel.invokeAppMethod(QStringLiteral("showMainWindow"));
        QTextStream(stdout) << "show_ms " << double(askedNs - start) / 1e6 << Qt::endl;
    });
    poll.start();
    return application.exec();
}
