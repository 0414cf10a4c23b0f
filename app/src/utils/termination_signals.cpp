/*
 * Carries a termination signal out of the handler through a pipe to the event loop, which then
 * quits the application. The setup order matters: pipe, then notifier, then handlers. Otherwise a
 * handler could run with no pipe to write to.
 */
#include "utils/termination_signals.h"

#include "utils/logging/logger.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kiosk {

namespace {

constexpr int kTerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

int g_signalPipe[2] = {-1, -1};

void forwardSignal(int signal) {
    const int savedErrno = errno; // the interrupted code may be about to read errno
    const auto number = static_cast<unsigned char>(signal);
    // write() is among the few calls allowed in a signal handler; the pipe does not block, so a
    // full one loses the byte rather than hanging the process.
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &number, 1);
    errno = savedErrno;
}

void setAction(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kTerminationSignals)
        ::sigaction(signal, &action, nullptr);
}

void quitOnSignalRead() {
    unsigned char number = 0;
    // Ends when the non-blocking pipe is empty, so several waiting signals are logged in one go.
    while (::read(g_signalPipe[0], &number, 1) == 1) {
        const char* name = sigabbrev_np(number);
        logger().i(QStringLiteral("Received SIG%1, quitting").arg(QString::fromLatin1(name ? name : "?")));
    }
    setAction(SIG_DFL);
    QCoreApplication::quit();
}

} // namespace

void quitOnTerminationSignals() {
    // A valid read end means the watch is already set up.
    if (g_signalPipe[0] >= 0)
        return;
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        logger().w(QStringLiteral("Cannot watch termination signals: %1")
                       .arg(QString::fromLocal8Bit(std::strerror(errno))));
        return;
    }
    auto* notifier =
        new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, &quitOnSignalRead);
    setAction(&forwardSignal);
}

} // namespace kiosk
