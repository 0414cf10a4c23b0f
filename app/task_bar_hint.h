#pragma once

// Keeps the kiosk's window out of the task bar and the pager while it stays a normal window.
//
//   keepOutOfTaskBar(*window);   // before or after the window is first shown
//
// Qt has no cross-platform request for this, and a Qt::Tool window would be typed as a utility
// (palette) window. On X11 the window carries _NET_WM_STATE_SKIP_TASKBAR and
// _NET_WM_STATE_SKIP_PAGER every time it is mapped. Elsewhere nothing happens: Wayland's xdg-shell
// has no such request, and Qt 6.4 offers no protocol that carries one.

class QWindow;

namespace kiosk {

void keepOutOfTaskBar(QWindow& window);

} // namespace kiosk
