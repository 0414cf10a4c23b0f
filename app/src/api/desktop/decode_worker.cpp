#include "api/desktop/decode_worker.h"

#include "models/utils/json_record_reader.h"
#include "api/desktop/message_parser.h"

namespace kiosk {

DecodeWorker::DecodeWorker(std::function<void(DecodedFrame)> deliver, QObject* parent)
    : QObject(parent), m_deliver(std::move(deliver)) {}

DecodeWorker::~DecodeWorker() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
    // Results posted meanwhile go with this object's pending events.
}

void DecodeWorker::decode(QByteArray payload) {
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
    ++m_pending;
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back({std::move(payload), m_generation});
    }
    m_wake.notify_one();
}

QCoro::Task<> DecodeWorker::drained() {
    if (m_pending == 0)
        co_return;
    if (!m_drain)
        m_drain = std::make_shared<CompletionSignal>();
    const std::shared_ptr<CompletionSignal> drain = m_drain;
    co_await drain->wait();
}

void DecodeWorker::discardPending() {
    ++m_generation;
    m_pending = 0;
    {
        // Frames not started yet are not decoded at all.
        const std::lock_guard lock(m_mutex);
        m_jobs.clear();
    }
    completeDrain();
}

void DecodeWorker::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        DecodedFrame frame;
        try {
            frame.message = m_decoder.decode(job.payload);
            frame.filesetChanges = m_decoder.filesetChanges();
        } catch (const InvalidMessage& error) {
            frame.error = std::make_shared<InvalidMessage>(error);
        } catch (const JsonDecodeException& error) {
            frame.error = std::make_shared<JsonDecodeException>(error);
        } catch (const std::exception& error) {
            frame.error = std::make_shared<JsonDecodeException>(QString::fromUtf8(error.what()));
        }
        // Queued events from one thread to one receiver keep their order, so frames are delivered
        // in the order they came. This object outlives the thread, which the destructor joins.
        QMetaObject::invokeMethod(
            this,
            [this, generation = job.generation, frame = std::move(frame)]() mutable {
                deliver(generation, std::move(frame));
            },
            Qt::QueuedConnection);
    }
}

void DecodeWorker::deliver(quint64 generation, DecodedFrame frame) {
    if (generation != m_generation)
        return; // discarded meanwhile
    --m_pending;
    m_deliver(std::move(frame));
    // The handler may have discarded the rest (a stop request); then the drain is complete already.
    if (m_pending == 0)
        completeDrain();
}

void DecodeWorker::completeDrain() {
    if (const std::shared_ptr<CompletionSignal> drain = std::exchange(m_drain, nullptr))
        drain->complete();
}

} // namespace kiosk
