#include "pending_requests.h"

#include <QTimer>
#include <algorithm>

namespace kiosk {

namespace {

// Ids only need to be unique within the run; the first request gets 1.
qint64 s_nextRequestId = 1;

} // namespace

RequestNotFoundException::RequestNotFoundException(qint64 id)
    : KioskException(QStringLiteral("No pending request with id %1").arg(id)) {}

PendingRequests::PendingRequests(std::chrono::milliseconds responseTimeLimit)
    : m_responseTimeLimit(responseTimeLimit), m_requests(std::make_shared<RequestList>()) {}

qint64 PendingRequests::newRequest() {
    auto request = std::make_shared<Request>();
    request->id = s_nextRequestId++;
    m_requests->push_back(request);
    return request->id;
}

std::shared_ptr<PendingRequests::Request> PendingRequests::findPending(qint64 id) const {
    const auto found = std::find_if(m_requests->begin(), m_requests->end(), [id](const auto& request) {
        return request->id == id && !request->done.isCompleted();
    });
    return found == m_requests->end() ? nullptr : *found;
}

void PendingRequests::handleResponse(qint64 id, std::any response) {
    Q_ASSERT(response.has_value());
    const auto request = findPending(id);
    if (!request)
        throw RequestNotFoundException(id);
    request->response = std::move(response);
    request->done.complete();
}

QCoro::Task<std::any> PendingRequests::waitForAnyResponse(qint64 id) {
    // The list, not this object, is used after the wait: the session that owns this object may be
    // gone by the time the limit runs out, and its waiters must still end with the timeout.
    const std::shared_ptr<RequestList> requests = m_requests;
    const auto found = std::find_if(requests->begin(), requests->end(),
                                    [id](const auto& request) { return request->id == id; });
    if (found == requests->end())
        throw RequestNotFoundException(id);
    const std::shared_ptr<Request> request = *found;

    // The timer is left to run out when the answer comes first; by then it finds the request
    // finished and does nothing.
    QTimer::singleShot(m_responseTimeLimit, [weakRequest = std::weak_ptr<Request>(request)] {
        if (const auto expired = weakRequest.lock())
            expired->done.complete();
    });
    co_await request->done.wait();

    std::erase_if(*requests, [id](const auto& pending) { return pending->id == id; });
    if (!request->response.has_value())
        throw ServerApiTimeoutException();
    co_return request->response;
}

} // namespace kiosk
