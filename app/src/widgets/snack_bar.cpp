/*
 * Shows snack bars one at a time from a queue whose front entry is the visible one. show()
 * appends, and the timer or a close() removes an entry; whenever the front changes, startCurrent()
 * restarts the timer and announces it. Entries are found by id, so closing a bar that has already
 * left the queue does nothing.
 */
#include "widgets/snack_bar.h"

#include <algorithm>

namespace kiosk {

void SnackBarController::close() const {
    if (m_messenger)
        m_messenger->close(m_id);
}

bool SnackBarController::isPending() const {
    return m_messenger && m_messenger->isPending(m_id);
}

SnackBarMessenger::SnackBarMessenger(QObject* parent) : QObject(parent) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer); // a coarse timer may end a 3 s bar 150 ms early
    connect(&m_timer, &QTimer::timeout, this, &SnackBarMessenger::closeCurrent);
}

SnackBarMessenger& SnackBarMessenger::of(const QObject* context) {
    QQmlEngine* engine = qmlEngine(context);
    Q_ASSERT_X(engine, "SnackBarMessenger::of", "the object was not created by a QML engine");
    // Looked up once per process, so the type has to be registered before the first call. The
    // instance belongs to one engine, which gives each engine its own queue.
    static const int typeId = qmlTypeId("Velbrook.Kiosk", 1, 0, "SnackBarMessenger");
    return *engine->singletonInstance<SnackBarMessenger*>(typeId);
}

SnackBarController SnackBarMessenger::show(const QString& text, SnackBarType type) {
    const quint64 id = m_nextId++;
    m_queue.push_back({id, text, type});
    // Size 1 means the queue was empty; otherwise the bar waits and its time starts only when it
    // reaches the front.
    if (m_queue.size() == 1)
        startCurrent();
    return SnackBarController(this, id);
}

void SnackBarMessenger::closeCurrent() {
    if (showing())
        close(m_queue.front().id);
}

void SnackBarMessenger::close(quint64 id) {
    const auto it = std::find_if(m_queue.begin(), m_queue.end(), [id](const Entry& e) { return e.id == id; });
    if (it == m_queue.end())
        return;
    // Has to be read before erase() invalidates the iterator. Removing a waiting bar leaves the
    // visible one and its timer alone.
    const bool wasShown = it == m_queue.begin();
    m_queue.erase(it);
    if (wasShown)
        startCurrent();
}

bool SnackBarMessenger::isPending(quint64 id) const {
    return std::any_of(m_queue.begin(), m_queue.end(), [id](const Entry& e) { return e.id == id; });
}

std::chrono::milliseconds SnackBarMessenger::duration(SnackBarType type) const {
    return type == SnackBarType::success ? m_successDuration : m_errorDuration;
}

void SnackBarMessenger::setDuration(SnackBarType type, std::chrono::milliseconds duration) {
    (type == SnackBarType::success ? m_successDuration : m_errorDuration) = duration;
}

std::chrono::milliseconds SnackBarMessenger::timeLeft() const {
    return showing() ? m_timer.remainingTimeAsDuration() : std::chrono::milliseconds(0);
}

// Picks the duration here, so setDuration() affects the next bar to start, not the running one.
// With an empty queue the timer stays stopped and the signal still goes out.
void SnackBarMessenger::startCurrent() {
    m_timer.stop();
    if (showing())
        m_timer.start(duration(m_queue.front().type));
    emit currentChanged();
}

SnackBarController showSnackBar(const QObject* context, const QString& text, SnackBarType type) {
    return SnackBarMessenger::of(context).show(text, type);
}

} // namespace kiosk
