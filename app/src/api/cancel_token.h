#pragma once

// Cancellation of long operations that a screen may abandon (waiting for the daemon's first state,
// web requests).
//
//   std::shared_ptr<CancelToken> token = api.newCancelToken();   // one per load, held by the screen
//   auto value = co_await awaitableOrCancelled(token, someTask()); // throws ServerApiCancelledException
//                                                                  // as soon as token->cancel() is called
//   token->cancel();                                               // once; later calls do nothing
//
// Web requests hook in through the cancelled() signal, e.g.
//   QObject::connect(token.get(), &CancelToken::cancelled, reply, &QNetworkReply::abort);
// after checking throwIfCancelled(), since the signal is emitted only once.

#include "api/completion_signal.h"
#include "api/server_api_exception.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

namespace kiosk {

class CancelToken : public QObject {
    Q_OBJECT
public:
    virtual bool isCancelled() const = 0;
    // Marks the token cancelled and emits cancelled(); only the first call has an effect.
    virtual void cancel() = 0;
    // Waits until the token is cancelled, then throws ServerApiCancelledException; never returns normally.
    virtual QCoro::Task<> throwWhenCancelled() = 0;

    // Throws ServerApiCancelledException if the token is already cancelled.
    void throwIfCancelled() const;

signals:
    // Emitted once, by the first cancel().
    void cancelled();
};

// The session's token.
class OrbidApiCancelToken final : public CancelToken {
    Q_OBJECT
public:
    bool isCancelled() const override { return m_cancelled; }
    void cancel() override;
    QCoro::Task<> throwWhenCancelled() override;

private:
    bool m_cancelled = false;
    CompletionSignal m_cancelSignal;
};

namespace detail {

// The meeting point of an awaited task and a cancel token: whichever settles it first wins and resumes
// the waiting coroutine; the loser later finds it settled and does nothing. Shared by both sides, so a
// task that finishes after the waiter has gone only touches memory it co-owns.
template <typename T> class Race {
public:
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    void settle(Value value) { finish(Outcome(std::in_place_index<1>, std::move(value))); }
    void fail(std::exception_ptr error) { finish(Outcome(std::in_place_index<2>, std::move(error))); }

    T takeResult() {
        if (m_outcome.index() == 2)
            std::rethrow_exception(std::get<2>(m_outcome));
        if constexpr (!std::is_void_v<T>)
            return std::move(std::get<1>(m_outcome));
    }

    auto operator co_await() {
        struct Awaiter {
            Race& race;
            bool await_ready() const noexcept { return race.m_outcome.index() != 0; }
            void await_suspend(std::coroutine_handle<> waiter) { race.m_waiter = waiter; }
            void await_resume() const noexcept {}
        };
        return Awaiter{*this};
    }

private:
    using Outcome = std::variant<std::monostate, Value, std::exception_ptr>;

    void finish(Outcome outcome) {
        if (m_outcome.index() != 0)
            return;
        m_outcome = std::move(outcome);
        if (auto waiter = std::exchange(m_waiter, {}))
            waiter.resume();
    }

    Outcome m_outcome;
    std::coroutine_handle<> m_waiter;
};

template <typename T> QCoro::Task<> settleWithTask(std::shared_ptr<Race<T>> race, QCoro::Task<T> task) {
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        try {
            co_await task;
        } catch (...) {
            error = std::current_exception();
        }
        if (!error)
            race->settle({});
    } else {
        std::optional<T> value;
        try {
            value.emplace(co_await task);
        } catch (...) {
            error = std::current_exception();
        }
        if (value)
            race->settle(std::move(*value));
    }
    if (error)
        race->fail(error);
}

} // namespace detail

// Waits for task; with a token, fails with ServerApiCancelledException as soon as the token is
// cancelled (at once if it already is), whichever comes first. A task that loses the race keeps
// running to its end and its outcome is dropped.
template <typename T>
QCoro::Task<T> awaitableOrCancelled(std::shared_ptr<CancelToken> token, QCoro::Task<T> task) {
    if (!token)
        co_return co_await task;
    token->throwIfCancelled();

    auto race = std::make_shared<detail::Race<T>>();
    const auto connection = QObject::connect(token.get(), &CancelToken::cancelled, token.get(), [race] {
        race->fail(std::make_exception_ptr(ServerApiCancelledException()));
    });
    // The returned task is dropped on purpose: QCoro lets a coroutine whose Task is gone run on and
    // free itself when it ends, and the coroutine owns `task` until then.
    detail::settleWithTask(race, std::move(task));
    co_await *race;
    QObject::disconnect(connection);
    co_return race->takeResult();
}

} // namespace kiosk
