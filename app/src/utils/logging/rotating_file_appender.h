#pragma once

#include "utils/logging/logger.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QTimer>
#include <chrono>

namespace kiosk {

// Size and timing of the log file; tests shrink them, the kiosk ships these.
struct LogFileLimits {
    qint64 maxFileSize = 50LL * 1024 * 1024;
    int keptFiles = 10;
    std::chrono::milliseconds idleClose = std::chrono::seconds(120);
    std::chrono::milliseconds sizeCheckInterval = std::chrono::seconds(300);
};

// Appends records to one log file, rotating it into numbered copies once it is too big.
// The file stays open between records and is closed after an idle period.
class RotatingFileAppender : public LogAppender {
public:
    // Checks the size of an existing file at once, so an oversized log rotates at start-up.
    explicit RotatingFileAppender(QString path, LogFileLimits limits = {});
    ~RotatingFileAppender() override;

    void append(const LogRecord& record) override;
    void flush() override;

    const QString& path() const { return m_path; }
    bool isFileOpen() const { return m_file.isOpen(); }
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

    QString m_path;
    LogFileLimits m_limits;
    QFile m_file;
    QByteArray m_buffer;
    QTimer m_idleTimer;
    QDeadlineTimer m_nextSizeCheck{0};
    bool m_checkingSize = false;
};

} // namespace kiosk
