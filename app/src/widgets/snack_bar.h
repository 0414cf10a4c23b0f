#pragma once

// Snack bars: short messages at the bottom of the window, one at a time, the others queued.
//
//   showSnackBar(this, translate().verificationSentSuccessfully(), SnackBarType::success);
//   SnackBarController bar = showSnackBar(this, message, SnackBarType::error);
//   bar.close();                                  // before its time is up
//
// QML:  SnackBarMessenger.showError(Texts.verificationFailed)
//
// Each QML engine has one messenger (a QML singleton); SnackBarHost draws its current bar.

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QTimer>
#include <chrono>
#include <deque>

namespace kiosk {

enum class SnackBarType { success, error };

class SnackBarMessenger;

// Closes one snack bar: the shown one, or one still waiting in the queue.
class SnackBarController {
public:
    SnackBarController() = default;
    SnackBarController(SnackBarMessenger* messenger, quint64 id) : m_messenger(messenger), m_id(id) {}

    void close() const;
    // Shown now or still waiting.
    bool isPending() const;

private:
    QPointer<SnackBarMessenger> m_messenger;
    quint64 m_id = 0;
};

class SnackBarMessenger : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool showing READ showing NOTIFY currentChanged)
    Q_PROPERTY(QString text READ text NOTIFY currentChanged)
    Q_PROPERTY(bool isError READ isError NOTIFY currentChanged)
    // Changes with every new bar, also when two bars in a row have the same text.
    Q_PROPERTY(quint64 currentId READ currentId NOTIFY currentChanged)

public:
    static constexpr std::chrono::milliseconds kSuccessDuration{3000};
    static constexpr std::chrono::milliseconds kErrorDuration{86400 * 1000};

    explicit SnackBarMessenger(QObject* parent = nullptr);

    // The messenger of the engine that created the context object.
    static SnackBarMessenger& of(const QObject* context);

    SnackBarController show(const QString& text, SnackBarType type);
    Q_INVOKABLE void showSuccess(const QString& text) { show(text, SnackBarType::success); }
    Q_INVOKABLE void showError(const QString& text) { show(text, SnackBarType::error); }
    // The close icon of the shown bar.
    Q_INVOKABLE void closeCurrent();
    void close(quint64 id);
    bool isPending(quint64 id) const;

    bool showing() const { return !m_queue.empty(); }
    QString text() const { return showing() ? m_queue.front().text : QString(); }
    bool isError() const { return showing() && m_queue.front().type == SnackBarType::error; }
    quint64 currentId() const { return showing() ? m_queue.front().id : 0; }
    // Bars waiting behind the shown one.
    int waitingCount() const { return showing() ? int(m_queue.size()) - 1 : 0; }

    std::chrono::milliseconds duration(SnackBarType type) const;
    // How long the shown bar has left; zero while none is shown.
    std::chrono::milliseconds timeLeft() const;
    // Tests shorten the display times.
    void setDuration(SnackBarType type, std::chrono::milliseconds duration);

signals:
    void currentChanged();

private:
    struct Entry {
        quint64 id;
        QString text;
        SnackBarType type;
    };

    void startCurrent();

    std::deque<Entry> m_queue; // the front one is shown
    quint64 m_nextId = 1;
    QTimer m_timer;
    std::chrono::milliseconds m_successDuration = kSuccessDuration;
    std::chrono::milliseconds m_errorDuration = kErrorDuration;
};

// Shows a snack bar on the messenger of the context's engine; it follows any bar already shown.
SnackBarController showSnackBar(const QObject* context, const QString& text, SnackBarType type);

} // namespace kiosk
