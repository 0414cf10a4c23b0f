#include "utils/logging/rotating_file_appender.h"

#include <QAbstractEventDispatcher>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace kiosk {

namespace {

// Within one event-loop turn records collect in memory; a turn that logs this much writes it
// out at once.
constexpr qsizetype kWriteChunk = 64 * 1024;

const QString kDummyLoggerName = QStringLiteral("dummy");

std::filesystem::path nativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

void printToStdout(const QString& line) {
    std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

void reportBackgroundFailure() {
    printToStdout(QStringLiteral("error while writing to logging file."));
}

} // namespace

RotatingFileAppender::RotatingFileAppender(QString path, LogFileLimits limits)
    : m_path(std::move(path)), m_nativePath(QFile::encodeName(m_path)), m_limits(limits), m_file(m_path) {
    m_idleTimer.setSingleShot(true);
    m_idleTimer.setInterval(m_limits.idleClose);
    QObject::connect(&m_idleTimer, &QTimer::timeout, [this] { closeFile(); });
    checkSizeIfDue();
}

RotatingFileAppender::~RotatingFileAppender() {
    closeFile();
}

QString RotatingFileAppender::rotatedPath(int n) const {
    return m_path + QLatin1Char('.') + QString::number(n);
}

void RotatingFileAppender::append(const LogRecord& record) {
    if (record.loggerName == kDummyLoggerName)
        return;
    write(record);
    checkSizeIfDue();
}

void RotatingFileAppender::flush() {
    writeBuffer();
}

void RotatingFileAppender::write(const LogRecord& record) {
    if (!m_file.isOpen() && !openFile()) {
        reportBackgroundFailure();
        return;
    }
    m_buffer += formatLogRecord(record).toUtf8();
    m_buffer += '\n';
    if (m_buffer.size() >= kWriteChunk)
        writeBuffer();
    else
        writeAtTurnEnd();
    startIdleTimer();
}

void RotatingFileAppender::writeAtTurnEnd() {
    // A record waits for nothing but the end of its turn: a session ended by a signal, a crash
    // or a kill loses no record of an earlier turn. Without an event loop, flush() or the exit does it.
    if (m_writeQueued || !QAbstractEventDispatcher::instance())
        return;
    m_writeQueued = true;
    QMetaObject::invokeMethod(
        &m_idleTimer,
        [this] {
            m_writeQueued = false;
            writeBuffer();
        },
        Qt::QueuedConnection);
}

bool RotatingFileAppender::openFile() {
    // Unbuffered: this class buffers itself, so it knows which bytes reached the file.
    if (!m_file.open(QIODevice::Append | QIODevice::Unbuffered))
        return false;
    m_fd = m_file.handle();
    return true;
}

void RotatingFileAppender::closeFile() {
    m_idleTimer.stop();
    writeBuffer();
    m_fd = -1;
    m_file.close();
}

void RotatingFileAppender::writeBuffer() {
    if (m_buffer.isEmpty())
        return;
    if (!m_file.isOpen() && !openFile()) {
        reportBackgroundFailure();
        m_buffer.clear();
        return;
    }
    if (!writeBufferOnce()) {
        printToStdout(QStringLiteral("error while writing log ") + m_file.errorString());
        m_fd = -1;
        m_file.close();
        if (!openFile() || !writeBufferOnce())
            reportBackgroundFailure();
    }
    m_buffer.clear();
}

bool RotatingFileAppender::writeBufferOnce() {
    const qint64 written = m_file.write(m_buffer);
    if (written > 0)
        m_buffer.remove(0, written); // a retry must not repeat what already landed
    return m_buffer.isEmpty();
}

void RotatingFileAppender::writePendingAfterCrash() const noexcept {
    if (m_buffer.isEmpty())
        return;
    const int fd =
        m_fd >= 0 ? m_fd : ::open(m_nativePath.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    const char* data = m_buffer.constData();
    qsizetype left = m_buffer.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        data += written;
        left -= written;
    }
}

std::optional<std::chrono::milliseconds> RotatingFileAppender::idleCloseTimeLeft() const {
    if (!m_idleTimer.isActive())
        return std::nullopt;
    return m_idleTimer.remainingTimeAsDuration();
}

void RotatingFileAppender::startIdleTimer() {
    // Without an event loop (a bare tool or benchmark) the timer could never fire; the
    // file is then closed by flushLogs or at exit.
    if (QAbstractEventDispatcher::instance())
        m_idleTimer.start();
}

void RotatingFileAppender::checkSizeIfDue() {
    if (m_checkingSize || !m_nextSizeCheck.hasExpired())
        return;
    m_checkingSize = true;
    // The check is one stat and, rarely, a few renames: cheap enough to run in line on
    // the single event loop, and it keeps the order of records across a rotation.
    std::error_code error;
    const auto onDisk = std::filesystem::file_size(nativePath(m_path), error);
    if (!error && static_cast<qint64>(onDisk) + m_buffer.size() >= m_limits.maxFileSize)
        rotate();
    m_nextSizeCheck.setRemainingTime(m_limits.sizeCheckInterval);
    m_checkingSize = false;
}

void RotatingFileAppender::rotate() {
    writeBuffer();
    for (int n = m_limits.keptFiles - 1; n >= 1; --n) {
        if (QFile::exists(rotatedPath(n)) && !moveFile(rotatedPath(n), rotatedPath(n + 1)))
            return;
    }
    if (!moveFile(m_path, rotatedPath(1))) {
        // Some systems refuse to move a file that is still open.
        closeFile();
        if (!moveFile(m_path, rotatedPath(1)))
            return;
    }
    closeFile();
    LogRecord rotated;
    rotated.time = std::chrono::system_clock::now();
    rotated.level = LogLevel::Info;
    rotated.loggerName = QStringLiteral("_");
    rotated.message = QStringLiteral("Rotated log.");
    write(rotated);
}

bool RotatingFileAppender::moveFile(const QString& from, const QString& to) const {
    // Replaces an existing target, so the oldest copy drops out.
    std::error_code error;
    std::filesystem::rename(nativePath(from), nativePath(to), error);
    return !error;
}

} // namespace kiosk
