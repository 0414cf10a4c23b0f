/*
 * Works out how large the window opens and applies that to a QWindow. The screen's size goes
 * through defaultWindowSize into a WindowOptions, which applyWindowOptions then carries out. A
 * window without a screen gets the preferred size and is not centred.
 */
#include "desktop_window_options.h"

#include "task_bar_hint.h"

#include <QScreen>
#include <QWindow>

namespace kiosk {

QSize getDeviceSize(const QWindow& window) {
    const QScreen* screen = window.screen();
    if (!screen)
        return kPreferredWindowSize;
    return screen->size() * screen->devicePixelRatio();
}

QSize defaultWindowSize(QSize deviceSize) {
    // Both sides must fit: 1366x768 gives 1280x682, 1280x680 is used whole, and 800x1280 ends at
    // the minimum, 1024x600.
    const bool holdsPreferred = deviceSize.width() >= kPreferredWindowSize.width()
                                && deviceSize.height() >= kPreferredWindowSize.height();
    const QSize candidate = holdsPreferred ? kPreferredWindowSize : deviceSize;
    if (candidate.width() < kMinimumWindowSize.width() || candidate.height() < kMinimumWindowSize.height())
        return kMinimumWindowSize;
    return candidate;
}

WindowOptions getDefaultWindowOptions(const UiSettingsModel& uiSettings, QSize deviceSize) {
    return WindowOptions{.size = defaultWindowSize(deviceSize), .title = uiSettings.kioskAppName};
}

void applyWindowOptions(QWindow& window, const WindowOptions& options) {
    // The normal state comes first, so that the size and position below act on a normal window.
    window.setWindowStates(Qt::WindowNoState);
    window.setMinimumSize(options.minimumSize);
    window.resize(options.size);
    if (options.centred && window.screen()) {
        QRect frame(QPoint(), options.size);
        frame.moveCenter(window.screen()->availableGeometry().center());
        window.setPosition(frame.topLeft());
    }
    if (options.skipTaskbar)
        keepOutOfTaskBar(window);
    window.setTitle(options.title);
}

} // namespace kiosk
