/*
 * Tracks scrolling, hovering and dragging for a scrollbar. In CustomScrollbarState an event sets a
 * mark at once and cancels its countdown, while the end of the activity only starts the
 * single-shot timer that later clears the mark and reports false. The three timers run
 * independently but share one idle delay.
 */
#include "widgets/scrollbar_state.h"

namespace kiosk {

void ScrollbarState::setIsScrolling(bool value) {
    m_isScrolling = value;
    emit changed();
}

void ScrollbarState::setIsHovering(bool value) {
    m_isHovering = value;
    emit changed();
}

void ScrollbarState::setIsDragging(bool value) {
    m_isDragging = value;
    emit changed();
}

CustomScrollbarState::CustomScrollbarState(QObject* parent) : QObject(parent) {
    for (QTimer* timer : {&m_scrollTimer, &m_hoverTimer, &m_dragTimer}) {
        timer->setSingleShot(true);
        timer->setInterval(m_idleDelayMs);
    }
    // The mark is cleared first, so a listener to scroll(false) already reads isScrolling as
    // false; the other two timers keep this order.
    connect(&m_scrollTimer, &QTimer::timeout, this, [this] {
        setMark(m_isScrolling, false);
        emit scroll(false);
    });
    connect(&m_hoverTimer, &QTimer::timeout, this, [this] {
        setMark(m_isHovering, false);
        emit hover(false);
    });
    connect(&m_dragTimer, &QTimer::timeout, this, [this] {
        setMark(m_isDragging, false);
        emit drag(false);
    });
}

// Dragging outranks hovering; scrolling alone leaves the thumb at 0.1.
qreal CustomScrollbarState::thumbOpacity() const {
    if (m_isDragging)
        return 0.6;
    if (m_isHovering)
        return 0.5;
    return 0.1;
}

void CustomScrollbarState::setIdleDelayMs(int ms) {
    if (ms == m_idleDelayMs)
        return;
    m_idleDelayMs = ms;
    // Setting the interval restarts a running timer: 400 ms into a countdown, a new delay of 1000
    // ms runs in full from now.
    for (QTimer* timer : {&m_scrollTimer, &m_hoverTimer, &m_dragTimer})
        timer->setInterval(ms);
    emit idleDelayMsChanged();
}

void CustomScrollbarState::userScroll(bool moving) {
    m_scrollTimer.stop();
    if (!moving) {
        m_scrollTimer.start();
        return;
    }
    setMark(m_isScrolling, true);
    emit scroll(true);
}

void CustomScrollbarState::thumbPressed() {
    m_dragTimer.stop();
    setMark(m_isDragging, true);
    emit drag(true);
}

void CustomScrollbarState::thumbReleased() {
    m_dragTimer.start();
}

void CustomScrollbarState::pointerMoved(bool overScrollbar) {
    if (overScrollbar) {
        m_hoverTimer.stop();
        setMark(m_isHovering, true);
        emit hover(true);
    } else if (m_isHovering && !m_hoverTimer.isActive()) {
        // Started once on leaving the bar; restarting at each move would keep the mark alive for
        // as long as the pointer moves elsewhere.
        m_hoverTimer.start();
    }
}

void CustomScrollbarState::pointerLeft() {
    m_hoverTimer.start(); // restarts a running one
}

std::optional<std::chrono::milliseconds> CustomScrollbarState::timeLeft(const QTimer& timer) {
    if (!timer.isActive())
        return std::nullopt;
    return timer.remainingTimeAsDuration();
}

// Signals real changes only, unlike scroll, hover and drag, which are emitted even when the mark
// is already set.
void CustomScrollbarState::setMark(bool& mark, bool value) {
    if (mark == value)
        return;
    mark = value;
    emit marksChanged();
}

} // namespace kiosk
