#pragma once

#include "utils/logging/logger.h"

namespace kiosk {

// Prints every record to standard output, coloured by level when that is a terminal.
class ConsoleAppender : public LogAppender {
public:
    ConsoleAppender();
    explicit ConsoleAppender(bool colour) : m_colour(colour) {}

    void append(const LogRecord& record) override;
    void flush() override;

    // The record as printed, with the level's ANSI codes around it when colour is on.
    static QString format(const LogRecord& record, bool colour);

private:
    bool m_colour;
};

} // namespace kiosk
