#include "cancel_token.h"

#include <QPointer>

namespace kiosk {

void CancelToken::throwIfCancelled() const {
    if (isCancelled())
        throw ServerApiCancelledException();
}

void OrbidApiCancelToken::cancel() {
    if (m_cancelled)
        return;
    m_cancelled = true;
    // The waiters resume inside complete() and may drop the last reference to this token.
    const QPointer<OrbidApiCancelToken> self(this);
    m_cancelSignal.complete();
    if (self)
        emit cancelled();
}

QCoro::Task<> OrbidApiCancelToken::throwWhenCancelled() {
    co_await m_cancelSignal.wait();
    throw ServerApiCancelledException();
}

} // namespace kiosk
