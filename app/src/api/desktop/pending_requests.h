#pragma once

// Pairs the daemon's answers with the callers waiting for them, by request id.
//
//   const qint64 id = m_pendingRequests.newRequest();          // register before sending
//   sendMessage(... "requestId": id ...);
//   auto status = co_await m_pendingRequests.waitForResponse<ClientStatusResponse>(id);
//                                                            // ServerApiTimeoutException after the limit
// and in the dispatch of an answer:
//   try { m_pendingRequests.handleResponse(id, response); }
//   catch (const RequestNotFoundException&) { /* log and discard */ }
//
// Responses travel type-erased; the waiter names the type it expects. Waits may outlive the object:
// they then end with the time limit.

#include "api/completion_signal.h"
#include "api/server_api_exception.h"
#include "utils/kiosk_exception.h"

#include <QCoro/QCoroTask>
#include <any>
#include <chrono>
#include <memory>
#include <vector>

namespace kiosk {

// A response or a wait referred to an id that is not pending.
class RequestNotFoundException : public KioskException {
public:
    explicit RequestNotFoundException(qint64 id);
    QString typeName() const override { return QStringLiteral("RequestNotFoundException"); }
};

class PendingRequests {
public:
    static constexpr std::chrono::milliseconds defaultResponseTimeLimit = std::chrono::seconds(10);

    explicit PendingRequests(std::chrono::milliseconds responseTimeLimit = defaultResponseTimeLimit);
    PendingRequests(const PendingRequests&) = delete;
    PendingRequests& operator=(const PendingRequests&) = delete;

    // Registers a request with the next id of the process-wide counter and returns the id.
    qint64 newRequest();

    // Waits for the response to request `id`. Fails with RequestNotFoundException when `id` is not
    // pending, with ServerApiTimeoutException when no response came within the time limit, and with
    // ServerApiException when the response is not a `Response`. The request is gone afterwards in
    // every case.
    template <typename Response> QCoro::Task<Response> waitForResponse(qint64 id) {
        const std::any response = co_await waitForAnyResponse(id);
        if (const auto* typed = std::any_cast<Response>(&response))
            co_return *typed;
        // An answer of the wrong kind for this id is the daemon's fault; the caller gets the same
        // failure as for any other unusable answer instead of a bad_any_cast it does not expect.
        throw ServerApiException(QStringLiteral("Unexpected response type"));
    }

    // Completes the pending request `id` with `response` (which must hold a value). Throws
    // RequestNotFoundException when no request with this id is pending, e.g. for a late answer.
    void handleResponse(qint64 id, std::any response);

private:
    struct Request {
        qint64 id = 0;
        CompletionSignal done;
        std::any response; // empty when the time limit ended the wait
    };

    QCoro::Task<std::any> waitForAnyResponse(qint64 id);
    std::shared_ptr<Request> findPending(qint64 id) const;

    using RequestList = std::vector<std::shared_ptr<Request>>;

    std::chrono::milliseconds m_responseTimeLimit;
    std::shared_ptr<RequestList> m_requests;
};

} // namespace kiosk
