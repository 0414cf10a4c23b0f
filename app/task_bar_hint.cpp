#include "task_bar_hint.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace kiosk {
namespace {

struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

class X11TaskBarHint : public QObject {
public:
    X11TaskBarHint(QWindow& window, xcb_connection_t* connection)
        : QObject(&window), m_window(window), m_connection(connection) {
        m_state = internAtom(connection, "_NET_WM_STATE");
        m_skip = {internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                  internAtom(connection, "_NET_WM_STATE_SKIP_PAGER")};
        window.installEventFilter(this);
        if (window.handle())
            apply();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The show event comes before Qt maps the window; Qt then merges its own states into the
        // property instead of replacing it. Window managers drop the property when a window is
        // withdrawn (hidden), so it is written again on every show.
        if (event->type() == QEvent::Show)
            apply();
        return false;
    }

private:
    void apply() {
        const auto id = xcb_window_t(m_window.winId());
        const Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, id), nullptr));
        if (attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED)
            askWindowManager(id);
        else
            writeProperty(id);
        xcb_flush(m_connection);
    }

    // An unmapped window owns its _NET_WM_STATE: add ours to what is there.
    void writeProperty(xcb_window_t id) {
        const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, id, m_state, XCB_ATOM_ATOM, 0, 1024), nullptr));
        std::vector<xcb_atom_t> atoms;
        if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
            const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
            atoms.assign(values, values + xcb_get_property_value_length(reply.get()) / sizeof(xcb_atom_t));
        }
        for (const xcb_atom_t atom : m_skip) {
            if (std::find(atoms.begin(), atoms.end(), atom) == atoms.end())
                atoms.push_back(atom);
        }
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id, m_state, XCB_ATOM_ATOM, 32,
                            uint32_t(atoms.size()), atoms.data());
    }

    // A mapped window's state belongs to the window manager: ask it, as the EWMH says.
    void askWindowManager(xcb_window_t id) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = m_state;
        constexpr uint32_t add = 1;
        constexpr uint32_t sourceApplication = 1;
        message.data.data32[0] = add;
        message.data.data32[1] = m_skip[0];
        message.data.data32[2] = m_skip[1];
        message.data.data32[3] = sourceApplication;
        xcb_send_event(m_connection, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
    }

    QWindow& m_window;
    xcb_connection_t* m_connection;
    xcb_atom_t m_state = XCB_ATOM_NONE;
    std::array<xcb_atom_t, 2> m_skip{};
};

} // namespace

void keepOutOfTaskBar(QWindow& window) {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    new X11TaskBarHint(window, x11->connection()); // a child of the window, gone with it
}

} // namespace kiosk
