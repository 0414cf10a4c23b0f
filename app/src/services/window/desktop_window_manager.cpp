#include "services/window/desktop_window_manager.h"

#include "services/platform/native_channel.h"
#include "utils/logging/logger.h"

namespace kiosk {

DesktopWindowManager::DesktopWindowManager(QWindow* window, QObject* parent)
    : QObject(parent), m_window(window) {}

void DesktopWindowManager::showAndFocus() {
    if (!m_window)
        return;
    if (m_window->windowStates() & Qt::WindowMinimized)
        m_window->setWindowStates(m_window->windowStates() & ~Qt::WindowMinimized);
    // Not QWindow::show(): that shows a top-level window normal, so a maximised one would come
    // back at its normal size.
    m_window->setVisible(true);
    // A window already shown may sit behind others; showing it means bringing it to the user.
    focusNow();
}

void DesktopWindowManager::focusNow() {
    if (!m_window)
        return;
    m_window->raise();
    m_window->requestActivate();
}

QCoro::Task<> DesktopWindowManager::show() {
    showAndFocus();
    co_return;
}

QCoro::Task<> DesktopWindowManager::focus() {
    focusNow();
    co_return;
}

QCoro::Task<> DesktopWindowManager::close() {
    if (m_window)
        m_window->hide();
    co_return;
}

QCoro::Task<bool> DesktopWindowManager::isVisible() {
    co_return m_window && m_window->isVisible();
}

QCoro::Task<> DesktopWindowManager::setTitle(QString title) {
    if (m_window)
        m_window->setTitle(title);
    co_return;
}

void installHostChannelHandler(NativeChannel* hostChannel, QWindow* window) {
    if (!hostChannel)
        return;
    auto* windowManager = new DesktopWindowManager(window, window);
    hostChannel->setMethodCallHandler([windowManager](const QString& method, const QVariant&) -> QVariant {
        if (method == QLatin1String("showMainWindow")) {
            getPrefixLogger(QStringLiteral("[main] ")).i(QStringLiteral("Showing the window at the host's request"));
            windowManager->showAndFocus();
        }
        return {};
    });
}

} // namespace kiosk
