#pragma once

class QQmlEngine;

namespace kiosk {

// Everything an engine needs before it loads the kiosk's QML: the module's import path, the
// controls style (Basic, themed by us) and the tinted icons ("image://icon/..."); then the bundled
// font, which the first text needs. The UI tests use this set-up.
void setUpQmlEngine(QQmlEngine& engine);

// Its first step alone, for the window start-up: that registers the font (loadBundledFonts; font
// config reads every face's coverage, ~8 ms) while the engine's loader thread compiles the QML.
void prepareQmlEngine(QQmlEngine& engine);

} // namespace kiosk
