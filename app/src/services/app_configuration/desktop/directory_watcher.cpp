#include "services/app_configuration/desktop/directory_watcher.h"

#include <QFile>
#include <QPointer>
#include <QSocketNotifier>
#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace kiosk {

namespace {

// Only changes of the entries and of the directory itself: opening and reading entries
// (as the listeners do when they re-read a file) must not produce events.
constexpr uint32_t watchMask = IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_DELETE | IN_MOVED_FROM |
                               IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

} // namespace

DirectoryWatcher::DirectoryWatcher(QString directory, QObject* parent)
    : QObject(parent), m_directory(std::move(directory)) {}

DirectoryWatcher::~DirectoryWatcher() {
    if (m_inotifyFd >= 0)
        ::close(m_inotifyFd); // drops the watch with it
}

int DirectoryWatcher::start() {
    if (m_inotifyFd < 0) {
        m_inotifyFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_inotifyFd < 0)
            return errno;
        m_notifier = new QSocketNotifier(m_inotifyFd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &DirectoryWatcher::readEvents);
    }
    m_watchId = inotify_add_watch(m_inotifyFd, QFile::encodeName(m_directory).constData(), watchMask);
    if (m_watchId < 0)
        return errno;
    m_notifier->setEnabled(true);
    return 0;
}

void DirectoryWatcher::readEvents() {
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    for (;;) {
        const ssize_t size = ::read(m_inotifyFd, buffer, sizeof buffer);
        if (size < 0 && errno == EINTR)
            continue;
        if (size <= 0)
            return; // EAGAIN: drained
        if (!dispatch(buffer, size))
            return;
    }
}

bool DirectoryWatcher::dispatch(const char* events, qsizetype size) {
    const QPointer<DirectoryWatcher> alive(this); // a listener may end the watch from a signal
    for (qsizetype offset = 0; offset < size;) {
        inotify_event event;
        std::memcpy(&event, events + offset, sizeof event);
        const char* name = events + offset + sizeof event;
        offset += qsizetype(sizeof event) + event.len;

        if (event.mask & IN_Q_OVERFLOW) {
            emit eventsLost();
        } else if (event.wd != m_watchId) {
            continue; // left over from a watch that was replaced
        } else if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
            restartWatch();
        } else if (event.len > 0) {
            emit entryChanged(QFile::decodeName(name));
        }
        if (!alive)
            return false;
    }
    return true;
}

void DirectoryWatcher::restartWatch() {
    // A moved directory keeps its watch; drop it so that the path is what is watched.
    inotify_rm_watch(m_inotifyFd, m_watchId);
    m_watchId = -1;
    if (const int error = start()) {
        m_notifier->setEnabled(false);
        emit stopped(error);
    }
}

} // namespace kiosk
