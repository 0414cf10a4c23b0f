#pragma once

// The thin wrapper through which screens move the one window.
//
//   co_await windowManager.show();   // restores a minimised window, then makes it the active one
//   co_await windowManager.focus();

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

namespace kiosk {

class NativeChannel;

class DesktopWindowManager : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app root")

public:
    explicit DesktopWindowManager(QWindow* window, QObject* parent = nullptr);

    // Restores the window if it is minimised, then shows it as the active window.
    QCoro::Task<> show();
    QCoro::Task<> focus();
    // Hides the window; the kiosk keeps running.
    QCoro::Task<> close();
    QCoro::Task<bool> isVisible();
    QCoro::Task<> setTitle(QString title);

    // show without waiting, for the places that bring the window forward ("showMainWindow", a
    // tray click).
    Q_INVOKABLE void showAndFocus();

private:
    void focusNow();

    QPointer<QWindow> m_window;
};

// Answers the host's calls on the channel: "showMainWindow" brings the window forward; any other
// method does nothing. Without a channel (no host) it does nothing.
void installHostChannelHandler(NativeChannel* hostChannel, QWindow* window);

} // namespace kiosk
