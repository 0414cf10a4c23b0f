#pragma once

#include "utils/logging/logger.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QTimer>
#include <chrono>
#include <optional>

namespace kiosk {

// Size and timing of the log file; tests shrink them, the kiosk ships these.
struct LogFileLimits {
    qint64 maxFileSize = 50LL * 1024 * 1024;
    int keptFiles = 10;
    std::chrono::milliseconds idleClose = std::chrono::seconds(120);
    std::chrono::milliseconds sizeCheckInterval = std::chrono::seconds(300);
};

// Appends records to one log file, rotating it into numbered copies once it is too big.
// Records reach the file by the end of the event-loop turn that logged them (one write for all of
// that turn's records); without an event loop, in chunks or when flushed. The file stays open
// between records and is closed after an idle period.
class RotatingFileAppender : public LogAppender {
public:
    // Checks the size of an existing file at once, so an oversized log rotates at start-up.
    explicit RotatingFileAppender(QString path, LogFileLimits limits = {});
    ~RotatingFileAppender() override;

    void append(const LogRecord& record) override;
    void flush() override;

    // For a crash handler: hands the bytes still buffered to the file with plain system calls and
    // touches nothing else (async-signal-safe).
    void writePendingAfterCrash() const noexcept;

    const QString& path() const { return m_path; }
    bool isFileOpen() const { return m_file.isOpen(); }
    // How long the open file has left before it is closed for idleness; none while no close is due.
    std::optional<std::chrono::milliseconds> idleCloseTimeLeft() const;
    // The name of rotated copy n: the log's name, a dot and n.
    QString rotatedPath(int n) const;

private:
    void write(const LogRecord& record);
    bool openFile();
    void closeFile();
    void writeBuffer();
    bool writeBufferOnce();
    void checkSizeIfDue();
    void rotate();
    bool moveFile(const QString& from, const QString& to) const;
    void startIdleTimer();
    void writeAtTurnEnd();

    QString m_path;
    QByteArray m_nativePath;
    LogFileLimits m_limits;
    QFile m_file;
    int m_fd = -1; // m_file's descriptor while it is open
    bool m_writeQueued = false;
    QByteArray m_buffer;
    QTimer m_idleTimer;
    QDeadlineTimer m_nextSizeCheck{0};
    bool m_checkingSize = false;
};

} // namespace kiosk
