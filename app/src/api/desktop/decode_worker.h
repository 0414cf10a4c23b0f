#pragma once

// Decodes the daemon's frames on a thread of its own, so that a state of thousands of filesets never
// stalls the event loop, and hands each result back to the event loop of the thread that made the
// worker, in the order the frames were handed in. The thread touches nothing but the payload it is
// given and the records it makes.
//
//   DecodeWorker worker([](DecodedFrame frame) { ... });   // called on this thread, frame by frame
//   worker.decode(payload);          // a payload of OrbidFrameParser, readable past its end
//   co_await worker.drained();       // every frame handed in so far has been delivered
//   worker.discardPending();         // frames handed in so far are never delivered
//
// Destroying the worker waits for the frame being decoded; results not yet delivered are dropped.

#include "api/desktop/orbid_message_decoder.h"
#include "api/completion_signal.h"
#include "utils/kiosk_exception.h"

#include <QObject>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace kiosk {

// A decoded frame: the message, or why the frame could not be read.
struct DecodedFrame {
    std::optional<MsgWrapper> message;
    // For a state, what changed since the state decoded before (see OrbidMessageDecoder).
    std::optional<DecodedFilesetChanges> filesetChanges;
    // InvalidMessage: the payload is no JSON object; JsonDecodeException: the object is no message.
    std::shared_ptr<const KioskException> error;
};

class DecodeWorker : public QObject {
    Q_OBJECT
public:
    explicit DecodeWorker(std::function<void(DecodedFrame)> deliver, QObject* parent = nullptr);
    ~DecodeWorker() override;

    void decode(QByteArray payload);
    QCoro::Task<> drained();
    void discardPending();

private:
    struct Job {
        QByteArray payload;
        quint64 generation;
    };

    void run();
    void deliver(quint64 generation, DecodedFrame frame);
    void completeDrain();

    std::function<void(DecodedFrame)> m_deliver;
    // Event-loop side: the frames of the current generation not delivered yet.
    quint64 m_generation = 0;
    qsizetype m_pending = 0;
    std::shared_ptr<CompletionSignal> m_drain;

    // Shared with the thread, under m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_stopping = false;

    OrbidMessageDecoder m_decoder; // the thread's alone
    std::thread m_thread;          // started with the first frame
};

} // namespace kiosk
