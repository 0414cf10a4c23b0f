#pragma once

// The thin wrapper through which screens move the one window.
//
//   co_await windowManager.show();   // restores a minimised window first
//   co_await windowManager.focus();

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

namespace kiosk {

class DesktopWindowManager : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app root")

public:
    explicit DesktopWindowManager(QWindow* window, QObject* parent = nullptr);

    QCoro::Task<> show();
    QCoro::Task<> focus();
    // Hides the window; the kiosk keeps running.
    QCoro::Task<> close();
    QCoro::Task<bool> isVisible();
    QCoro::Task<> setTitle(QString title);

    // show then focus, for the places that bring the window forward ("showMainWindow", a tray
    // click, a notification click).
    Q_INVOKABLE void showAndFocus();

private:
    void showNow();
    void focusNow();

    QPointer<QWindow> m_window;
};

} // namespace kiosk
