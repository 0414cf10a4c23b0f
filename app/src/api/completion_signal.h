#pragma once

// A one-shot event that any number of coroutines can wait for, before or after it happened.
//
//   CompletionSignal stateReceived;
//   co_await stateReceived.wait();   // returns at once if complete() was already called
//   stateReceived.complete();        // resumes every waiter; later calls have no effect
//
// Waiters are resumed inside complete(), in the order they started waiting. A resumed waiter may
// destroy the signal. Destroying a signal that still has waiters leaves them suspended for good, so
// the owner must outlive its waits (the session owns its signals for the whole process).

#include <QCoro/QCoroTask>
#include <coroutine>
#include <vector>

namespace kiosk {

class CompletionSignal {
public:
    CompletionSignal() = default;
    CompletionSignal(const CompletionSignal&) = delete;
    CompletionSignal& operator=(const CompletionSignal&) = delete;

    bool isCompleted() const { return m_completed; }
    // How many coroutines wait now.
    qsizetype waiterCount() const { return qsizetype(m_waiters.size()); }
    void complete();
    QCoro::Task<> wait();

private:
    class Awaiter;

    bool m_completed = false;
    std::vector<std::coroutine_handle<>> m_waiters;
};

} // namespace kiosk
