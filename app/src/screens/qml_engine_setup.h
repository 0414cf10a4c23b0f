#pragma once

class QQmlEngine;

namespace kiosk {

// Everything an engine needs before it loads the kiosk's QML: the module's import path, the
// controls style (Basic, themed by us), the bundled font and the tinted icons ("image://icon/...").
// The window start-up and the UI tests use the same set-up.
void setUpQmlEngine(QQmlEngine& engine);

} // namespace kiosk
