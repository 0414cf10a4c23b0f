#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace kiosk {

// Reports every change of the entries of one directory, one signal per kernel event
// (inotify), without coalescing. When the directory itself is removed or moved away,
// the watch is started again on the same path at once.
class DirectoryWatcher : public QObject {
    Q_OBJECT
public:
    explicit DirectoryWatcher(QString directory, QObject* parent = nullptr);
    ~DirectoryWatcher() override;

    // Begins watching; returns 0, or the errno that prevented it (ENOENT, ENOTDIR, ...).
    int start();

signals:
    // An entry was created, modified, written and closed, deleted, moved in or out,
    // or had its attributes changed.
    void entryChanged(const QString& name);
    // The kernel's event queue overflowed: any entry may have changed unseen.
    void eventsLost();
    // The watch ended and could not be started again; error is the errno of the attempt.
    void stopped(int error);

private:
    void readEvents();
    // Dispatches one batch of events; returns false once this object has been destroyed.
    bool dispatch(const char* events, qsizetype size);
    void restartWatch();

    QString m_directory;
    int m_inotifyFd = -1;
    int m_watchId = -1;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace kiosk
