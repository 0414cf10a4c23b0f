/*
 * Prints log records to standard output, wrapped in ANSI codes chosen by level weight. The colour
 * choice is fixed at construction; append() passes it to format(), then writes and flushes the
 * line.
 */
#include "utils/logging/console_appender.h"

#include <cstdio>
#include <span>
#include <unistd.h>

namespace kiosk {

namespace {

struct AnsiCode {
    int set;
    int reset;
};

// Dim and bold reset with 22, which restores normal intensity; the colours reset with 0, which
// clears all attributes.
constexpr AnsiCode kDim{2, 22};
constexpr AnsiCode kLightGrey{37, 0};
constexpr AnsiCode kMagenta{35, 0};
constexpr AnsiCode kRed{31, 0};
constexpr AnsiCode kBold{1, 22};

constexpr AnsiCode kFineCodes[] = {kDim, kLightGrey};
constexpr AnsiCode kWarningCodes[] = {kMagenta};
constexpr AnsiCode kSevereCodes[] = {kRed};
constexpr AnsiCode kAboveSevereCodes[] = {kRed, kBold};

// Upper bounds are inclusive: Fine (500) is dim grey, Info (800) plain, Warning (900) magenta,
// Severe (1000) red.
std::span<const AnsiCode> codesForWeight(int weight) {
    if (weight <= 500)
        return kFineCodes;
    if (weight <= 800)
        return {};
    if (weight <= 900)
        return kWarningCodes;
    if (weight <= 1000)
        return kSevereCodes;
    return kAboveSevereCodes;
}

QString escape(int code) {
    return QStringLiteral("\x1b[%1m").arg(code);
}

} // namespace

ConsoleAppender::ConsoleAppender() : m_colour(isatty(STDOUT_FILENO) == 1) {}

QString ConsoleAppender::format(const LogRecord& record, bool colour) {
    const QString text = formatLogRecord(record);
    if (!colour)
        return text;
    const auto codes = codesForWeight(static_cast<int>(record.level));
    QString before;
    QString after;
    // Fine yields codes 2 and 37 before the text, 22 and 0 after it.
    for (const AnsiCode& code : codes) {
        before += escape(code.set);
        after += escape(code.reset);
    }
    return before + text + after;
}

void ConsoleAppender::append(const LogRecord& record) {
    const QByteArray line = format(record, m_colour).toUtf8() + '\n';
    std::fwrite(line.constData(), 1, line.size(), stdout);
    // Flushed per record so console lines interleave correctly with anything on stderr.
    std::fflush(stdout);
}

void ConsoleAppender::flush() {
    std::fflush(stdout);
}

} // namespace kiosk
