#pragma once

// The window's first appearance: its size from the display, minimum size, centring, title.
//
//   const WindowOptions options = getDefaultWindowOptions(uiSettings, getDeviceSize(window));
//   applyWindowOptions(*window, options);   // the window stays hidden

#include "models/ui_settings_model.h"

#include <QSize>
#include <QString>

class QWindow;

namespace kiosk {

inline constexpr QSize kPreferredWindowSize{1280, 682};
inline constexpr QSize kMinimumWindowSize{1024, 600};

struct WindowOptions {
    QSize size;
    QSize minimumSize = kMinimumWindowSize;
    bool centred = true;
    bool skipTaskbar = true;
    QString title;

    bool operator==(const WindowOptions&) const = default;
};

// The size of the display the window lies on, in physical pixels.
QSize getDeviceSize(const QWindow& window);

// The preferred size when the display holds it, else the display's size, never below the minimum.
QSize defaultWindowSize(QSize deviceSize);

WindowOptions getDefaultWindowOptions(const UiSettingsModel& uiSettings, QSize deviceSize);

// Returns a full-screen, maximised or minimised window to normal, then sizes, centres and titles
// it. It does not show the window.
void applyWindowOptions(QWindow& window, const WindowOptions& options);

} // namespace kiosk
