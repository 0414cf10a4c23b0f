#pragma once

// What a scrollbar is doing, for what is drawn around it.
//
// ScrollbarState: three flags set by a scrollbar's reports; every set emits changed() (also when
// the value stays), as MultiScrollbar's track strips follow them.
//
//   ScrollbarState state;
//   connect(&state, &ScrollbarState::changed, this, [this] { update(); });
//   state.setIsScrolling(true);
//
// CustomScrollbarState: the timers of one scrollbar. It takes the pointer, press and scroll events
// and reports scroll / hover / drag (QML: onScroll, onHover, onDrag), each with a flag, and gives
// the thumb's opacity.

#include <QObject>
#include <QQmlEngine>
#include <QTimer>
#include <chrono>
#include <optional>

namespace kiosk {

class ScrollbarState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isScrolling READ isScrolling WRITE setIsScrolling NOTIFY changed)
    Q_PROPERTY(bool isHovering READ isHovering WRITE setIsHovering NOTIFY changed)
    Q_PROPERTY(bool isDragging READ isDragging WRITE setIsDragging NOTIFY changed)
    // Any of the three: the scrollbar's track is shown.
    Q_PROPERTY(bool isActive READ isActive NOTIFY changed)

public:
    using QObject::QObject;

    bool isScrolling() const { return m_isScrolling; }
    bool isHovering() const { return m_isHovering; }
    bool isDragging() const { return m_isDragging; }
    bool isActive() const { return m_isScrolling || m_isHovering || m_isDragging; }

    Q_INVOKABLE void setIsScrolling(bool value);
    Q_INVOKABLE void setIsHovering(bool value);
    Q_INVOKABLE void setIsDragging(bool value);

signals:
    // After every set, with or without a change.
    void changed();

private:
    bool m_isScrolling = false;
    bool m_isHovering = false;
    bool m_isDragging = false;
};

class CustomScrollbarState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isScrolling READ isScrolling NOTIFY marksChanged)
    Q_PROPERTY(bool isHovering READ isHovering NOTIFY marksChanged)
    Q_PROPERTY(bool isDragging READ isDragging NOTIFY marksChanged)
    // Opacity of the thumb's colour (the on-surface colour).
    Q_PROPERTY(qreal thumbOpacity READ thumbOpacity NOTIFY marksChanged)
    // How long after the last scroll, hover or drag the scrollbar counts as idle.
    Q_PROPERTY(int idleDelayMs READ idleDelayMs WRITE setIdleDelayMs NOTIFY idleDelayMsChanged)

public:
    static constexpr int kIdleDelayMs = 600;

    explicit CustomScrollbarState(QObject* parent = nullptr);

    bool isScrolling() const { return m_isScrolling; }
    bool isHovering() const { return m_isHovering; }
    bool isDragging() const { return m_isDragging; }
    qreal thumbOpacity() const;
    int idleDelayMs() const { return m_idleDelayMs; }
    void setIdleDelayMs(int ms);
    // How long until the mark ends by itself; none while it is not running out.
    std::optional<std::chrono::milliseconds> scrollTimeLeft() const { return timeLeft(m_scrollTimer); }
    std::optional<std::chrono::milliseconds> hoverTimeLeft() const { return timeLeft(m_hoverTimer); }
    std::optional<std::chrono::milliseconds> dragTimeLeft() const { return timeLeft(m_dragTimer); }

    // The user scrolls the view (true) or the scrolling has come to rest (false).
    Q_INVOKABLE void userScroll(bool moving);
    Q_INVOKABLE void thumbPressed();
    Q_INVOKABLE void thumbReleased();
    // The pointer moved within the scrollable area; overScrollbar: it is over the scrollbar.
    Q_INVOKABLE void pointerMoved(bool overScrollbar);
    Q_INVOKABLE void pointerLeft();

signals:
    void scroll(bool value);
    void hover(bool value);
    void drag(bool value);
    void marksChanged();
    void idleDelayMsChanged();

private:
    void setMark(bool& mark, bool value);
    static std::optional<std::chrono::milliseconds> timeLeft(const QTimer& timer);

    // Members, so they stop with their owner: no report arrives after it is gone.
    QTimer m_scrollTimer;
    QTimer m_hoverTimer;
    QTimer m_dragTimer;
    bool m_isScrolling = false;
    bool m_isHovering = false;
    bool m_isDragging = false;
    int m_idleDelayMs = kIdleDelayMs;
};

} // namespace kiosk
