#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTcpSocket>
#include <chrono>
#include <functional>
#include <stdexcept>

class QQuickItem;
class QQuickWindow;

namespace kiosk::demo {

// A step of the tour that did not reach its condition; the text says which and why.
class TourFailure : public std::runtime_error {
public:
    explicit TourFailure(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Walks a user's way through the kiosk's window: it finds items by their objectName, clicks and
// types with synthetic input, waits for each screen to settle and saves a numbered picture of it.
// The orbid-sim behind the kiosk is told over its control port how the tour's installs end.
//
//   Tour tour(*window, QStringLiteral("build/demo"), controlPort);
//   tour.run(); // throws TourFailure
class Tour {
public:
    Tour(QQuickWindow& window, const QString& outputDirectory, quint16 controlPort);

    // Home, a category, a search, a details page, an install to its success message, and an
    // install that ends in the failure dialog.
    void run();

private:
    void showHome();
    void selectCategory();
    void search();
    void openDetails();
    void installToSuccess();
    void installToFailure();

    void beginStep(const QString& name);
    // Spins the event loop until the condition holds; a TourFailure naming `what` after the timeout.
    void waitFor(const QString& what, const std::function<bool()>& condition,
                 std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // The first visible item with this objectName under `under` (the window's content when none).
    QQuickItem* find(const QString& objectName, QQuickItem* under = nullptr) const;
    QQuickItem* waitForItem(const QString& objectName, QQuickItem* under = nullptr);
    QString textOf(const QString& objectName, QQuickItem* under = nullptr) const;
    void click(QQuickItem* item);
    void replaceSearchText(const QString& text);
    void screenshot(const QString& name);
    void control(const QByteArray& command);

    QQuickWindow& m_window;
    QDir m_output;
    quint16 m_controlPort;
    QTcpSocket m_control;
    QString m_step;
    int m_pictures = 0;
    QString m_allItemsCount;
};

} // namespace kiosk::demo
