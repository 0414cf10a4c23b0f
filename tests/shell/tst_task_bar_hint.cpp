// The window stays out of the task bar on X11: a real X server (Xvfb) with a window manager
// (openbox) that maps, withdraws, iconifies and restores it, read back through the X server.

#include "data/default_ui_settings.h"
#include "services/window/desktop_window_manager.h"
#include "desktop_window_options.h"
#include "task_bar_hint.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

using namespace kiosk;

namespace {

template <typename T> std::unique_ptr<T, decltype(&std::free)> owned(T* reply) {
    return {reply, &std::free};
}

// The test's own connection, so nothing Qt caches stands between the test and the server.
class XServerReader {
public:
    XServerReader() : m_connection(xcb_connect(nullptr, nullptr)) {}
    ~XServerReader() { xcb_disconnect(m_connection); }

    QByteArrayList atomList(xcb_window_t window, const char* property) {
        QByteArrayList names;
        const auto reply = owned(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, atom(property), XCB_ATOM_ATOM, 0, 64),
            nullptr));
        if (!reply || reply->format != 32)
            return names;
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
        for (int i = 0; i < count; ++i) {
            const auto name = owned(
                xcb_get_atom_name_reply(m_connection, xcb_get_atom_name(m_connection, atoms[i]), nullptr));
            names +=
                QByteArray(xcb_get_atom_name_name(name.get()), xcb_get_atom_name_name_length(name.get()));
        }
        return names;
    }

    // Withdrawn as the window manager sees it: no WM_STATE, or WithdrawnState (0).
    bool withdrawn(xcb_window_t window) {
        const xcb_atom_t wmState = atom("WM_STATE");
        const auto reply = owned(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, wmState, wmState, 0, 2), nullptr));
        return !reply || xcb_get_property_value_length(reply.get()) < 4 ||
               *static_cast<const uint32_t*>(xcb_get_property_value(reply.get())) == 0;
    }

    bool mapped(xcb_window_t window) {
        const auto reply = owned(xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
        return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    // The window manager announces itself before it is ready: wait until it manages a window
    // (gives it WM_STATE), so the first window of the test is not mapped behind its back.
    bool windowManagerReady() {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const xcb_window_t probe = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(m_connection, probe);
        xcb_flush(m_connection);
        const xcb_atom_t wmState = atom("WM_STATE");
        const bool managed = QTest::qWaitFor(
            [&] {
                const auto reply = owned(xcb_get_property_reply(
                    m_connection, xcb_get_property(m_connection, 0, probe, wmState, XCB_ATOM_ANY, 0, 2),
                    nullptr));
                return reply && xcb_get_property_value_length(reply.get()) > 0;
            },
            20000);
        xcb_destroy_window(m_connection, probe);
        xcb_flush(m_connection);
        return managed;
    }

private:
    xcb_atom_t atom(const char* name) {
        const auto reply = owned(xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(qstrlen(name)), name), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    xcb_connection_t* m_connection;
};

enum class Step { show, hide, minimise, restore, applyHint };

} // namespace

Q_DECLARE_METATYPE(QList<Step>)

class TestTaskBarHint : public QObject {
    Q_OBJECT

private slots:
    void keptOutOfTaskBar_data();
    void keptOutOfTaskBar();

private:
    XServerReader m_server;
};

void TestTaskBarHint::keptOutOfTaskBar_data() {
    QTest::addColumn<bool>("hintBeforeShow");
    QTest::addColumn<QList<Step>>("steps");

    QTest::newRow("shown") << true << QList<Step>{Step::show};
    // Window managers drop a withdrawn window's state, so a hidden window must carry it again.
    QTest::newRow("hidden, shown again") << true << QList<Step>{Step::show, Step::hide, Step::show};
    QTest::newRow("minimised") << true << QList<Step>{Step::show, Step::minimise};
    QTest::newRow("minimised, restored") << true << QList<Step>{Step::show, Step::minimise, Step::restore};
    // A window already on screen: the state is the window manager's, so the hint is a request.
    QTest::newRow("hint while shown") << false << QList<Step>{Step::show, Step::applyHint};
    QTest::newRow("hint while shown, hidden, shown again")
        << false << QList<Step>{Step::show, Step::applyHint, Step::hide, Step::show};
}

void TestTaskBarHint::keptOutOfTaskBar() {
    QFETCH(bool, hintBeforeShow);
    QFETCH(QList<Step>, steps);

    QWindow window;
    // The real start-up path: the window options, which ask for no task-bar entry.
    WindowOptions options = getDefaultWindowOptions(defaultUiSettingsData(), QSize(1440, 900));
    options.skipTaskbar = hintBeforeShow;
    applyWindowOptions(window, options);
    DesktopWindowManager windowManager(&window);
    const auto id = xcb_window_t(window.winId());

    for (const Step step : steps) {
        switch (step) {
        case Step::show:
            windowManager.showAndFocus();
            QTRY_VERIFY(m_server.mapped(id));
            // Qt asks for activation only once it has read the map notification itself, which can
            // come after the server reports the window mapped; a minimise sent before that request
            // would be undone by it.
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            break;
        case Step::hide:
            window.hide();
            // The window manager has let go of the window, and of its state with it.
            QTRY_VERIFY(m_server.withdrawn(id));
            QTRY_VERIFY(!m_server.atomList(id, "_NET_WM_STATE").contains("_NET_WM_STATE_SKIP_TASKBAR"));
            break;
        case Step::minimise:
            window.showMinimized();
            QTRY_VERIFY(m_server.atomList(id, "_NET_WM_STATE").contains("_NET_WM_STATE_HIDDEN"));
            break;
        case Step::restore:
            windowManager.showAndFocus();
            QTRY_VERIFY(!m_server.atomList(id, "_NET_WM_STATE").contains("_NET_WM_STATE_HIDDEN"));
            QTRY_VERIFY(m_server.mapped(id));
            break;
        case Step::applyHint:
            keepOutOfTaskBar(window);
            QTRY_VERIFY(m_server.atomList(id, "_NET_WM_STATE").contains("_NET_WM_STATE_SKIP_TASKBAR"));
            break;
        }
    }

    QTRY_VERIFY2(m_server.atomList(id, "_NET_WM_STATE").contains("_NET_WM_STATE_SKIP_TASKBAR"),
                 m_server.atomList(id, "_NET_WM_STATE").join(' '));
    QVERIFY2(m_server.atomList(id, "_NET_WM_STATE").contains("_NET_WM_STATE_SKIP_PAGER"),
             m_server.atomList(id, "_NET_WM_STATE").join(' '));
    // A normal window, not a utility (palette) window.
    QCOMPARE(m_server.atomList(id, "_NET_WM_WINDOW_TYPE"), QByteArrayList{"_NET_WM_WINDOW_TYPE_NORMAL"});
}

namespace {

// The first line the X server prints with -displayfd: its display number.
QString displayNumber(QProcess& server) {
    // No application object yet (it needs the display), so no event loop: wait blocking.
    QDeadlineTimer deadline(10000);
    server.waitForStarted(int(deadline.remainingTime()));
    while (!server.canReadLine() && server.state() == QProcess::Running && !deadline.hasExpired())
        server.waitForReadyRead(int(deadline.remainingTime()));
    return QString::fromUtf8(server.readLine()).trimmed();
}

} // namespace

int main(int argc, char** argv) {
    for (const char* program : {"Xvfb", "openbox"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty()) {
            qCritical("%s is not installed (scripts/setup installs it)", program);
            return 1;
        }
    }
    QProcess server;
    server.start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                  QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                  QStringLiteral("1440x900x24")});
    const QString display = displayNumber(server);
    if (display.isEmpty()) {
        qCritical("Xvfb gave no display: %s", server.readAllStandardError().constData());
        return 1;
    }
    qputenv("DISPLAY", (QLatin1Char(':') + display).toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("WAYLAND_DISPLAY");

    QProcess windowManager;
    windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    int status = 1;
    {
        XServerReader reader;
        if (!reader.windowManagerReady()) {
            qCritical("openbox did not start: %s", windowManager.readAllStandardError().constData());
        } else {
            QGuiApplication application(argc, argv);
            TestTaskBarHint test;
            status = QTest::qExec(&test, argc, argv);
        }
    }
    windowManager.terminate();
    windowManager.waitForFinished(3000);
    server.terminate();
    server.waitForFinished(3000);
    return status;
}

#include "tst_task_bar_hint.moc"
