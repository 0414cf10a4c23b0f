#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace kiosk::host {

// One running kiosk per user. The first launch listens on a local socket named from the bundle
// id and the user id, reachable by that user only; a later launch connects to it, asks the
// running kiosk to show its window, and quits.
//
//   SingleInstance instance;
//   if (instance.claim() == SingleInstance::Claim::anotherIsRunning) return 0;
//   QObject::connect(&instance, &SingleInstance::showWindowRequested, ...);
class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Claim {
        thisIsTheInstance, // listening, or carrying on without a check when no socket could be set up
        anotherIsRunning,  // the running kiosk was asked to show its window
    };

    explicit SingleInstance(QObject* parent = nullptr);

    // The socket's path: in the user's runtime folder, named from the bundle id and the user id.
    static QString serverPath();

    // Blocks briefly (before the event loop runs): connects to a running kiosk, or becomes the
    // one. A socket left behind by a crashed kiosk (nothing accepts on it) is replaced.
    Claim claim();

signals:
    // Another launch asked this kiosk to show its window.
    void showWindowRequested();

private:
    bool askRunningInstanceToShowWindow(const QString& path);
    void listen(const QString& path);
    void acceptConnections();

    QLocalServer m_server;
};

} // namespace kiosk::host
