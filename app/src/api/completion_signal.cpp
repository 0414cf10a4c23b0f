#include "completion_signal.h"

#include <utility>

namespace kiosk {

class CompletionSignal::Awaiter {
public:
    explicit Awaiter(CompletionSignal& signal) : m_signal(signal) {}

    bool await_ready() const noexcept { return m_signal.m_completed; }
    void await_suspend(std::coroutine_handle<> waiter) { m_signal.m_waiters.push_back(waiter); }
    void await_resume() const noexcept {}

private:
    CompletionSignal& m_signal;
};

void CompletionSignal::complete() {
    if (m_completed)
        return;
    m_completed = true;
    // A waiter may destroy this signal when it resumes, so nothing of ours is touched after the
    // waiters are taken out.
    const auto waiters = std::exchange(m_waiters, {});
    for (const auto waiter : waiters)
        waiter.resume();
}

QCoro::Task<> CompletionSignal::wait() {
    co_await Awaiter(*this);
}

} // namespace kiosk
