/*
 * Answers the phone-layout question with a constant false and, in the asynchronous form, polls
 * until a Quick window has a size.
 */
#include "widgets/is_phone.h"

#include <QCoro/QCoroTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <chrono>

namespace kiosk {

namespace {

// The app's one view: its window.
QQuickWindow* appView() {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (auto* view = qobject_cast<QQuickWindow*>(window))
            return view;
    }
    return nullptr;
}

bool hasSize(const QQuickWindow* view) {
    return view && view->width() > 0 && view->height() > 0;
}

} // namespace

bool getIsPhone(const QObject* context) {
    Q_UNUSED(context)
    return false;
}

QCoro::Task<bool> getIsPhoneAsync() {
    using namespace std::chrono_literals;
    // Looks the window up anew each round, so one created during the wait is found; the sleep
    // leaves the event loop free to lay it out.
    while (!hasSize(appView()))
        co_await QCoro::sleepFor(50ms);
    co_return false;
}

} // namespace kiosk
