#pragma once

// Tells a screen's coroutine, after each co_await, whether its screen may still be touched.
//
//   ScreenLifetime m_lifetime;                        // a member of the screen's state
//   ~MyScreenState() { m_lifetime.end(); m_token->cancel(); }
//   QCoro::Task<> MyScreenState::load() {
//       const ScreenLifetime::Guard alive = m_lifetime.guard();
//       Model model = co_await m_api.fetch(m_token);
//       if (!alive)
//           co_return;
//       show(model);
//   }
//
// A screen ends when it is disposed or when its destructor starts, not when its QObject part is
// destroyed: a token cancelled in the destructor resumes the screen's coroutines right there, and a
// QPointer still points at the screen then. So end() comes first, before anything is cancelled.

#include <memory>

namespace kiosk {

class ScreenLifetime {
public:
    class Guard {
    public:
        explicit operator bool() const { return *m_alive; }

    private:
        friend class ScreenLifetime;
        explicit Guard(std::shared_ptr<const bool> alive) : m_alive(std::move(alive)) {}
        std::shared_ptr<const bool> m_alive;
    };

    ScreenLifetime() = default;
    ScreenLifetime(const ScreenLifetime&) = delete;
    ScreenLifetime& operator=(const ScreenLifetime&) = delete;
    ~ScreenLifetime() { end(); }

    Guard guard() const { return Guard(m_alive); }
    void end() { *m_alive = false; }
    bool ended() const { return !*m_alive; }

private:
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kiosk
