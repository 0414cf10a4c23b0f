#include "services/platform/native_channel.h"

#include "services/platform/native_message_codec.h"
#include "utils/logging/logger.h"

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

namespace kiosk {

namespace {

// One call's reply slot, shared by the waiting coroutine and the reply callback, so either may
// finish first: the host may answer before send() returns or on a later loop turn.
struct PendingReply {
    // Empty until the reply arrives; a reply of zero bytes still sets it, so an empty answer also
    // ends the wait.
    std::optional<QByteArray> bytes;
    std::coroutine_handle<> waiter;
};

struct ReplyAwaiter {
    std::shared_ptr<PendingReply> pending;
    bool await_ready() const noexcept { return pending->bytes.has_value(); }
    void await_suspend(std::coroutine_handle<> handle) noexcept { pending->waiter = handle; }
    QByteArray await_resume() { return std::move(*pending->bytes); }
};

void deliverReply(void* context, const unsigned char* reply, size_t replySize) {
    // Takes ownership of the heap-allocated shared_ptr that invokeMethod passed as context and
    // frees it on return. A second call with the same context would read freed memory; without a
    // call the slot would never be released.
    const std::unique_ptr<std::shared_ptr<PendingReply>> slot(static_cast<std::shared_ptr<PendingReply>*>(context));
    const std::shared_ptr<PendingReply> pending = *slot;
    pending->bytes = QByteArray(reinterpret_cast<const char*>(reply), qsizetype(replySize));
    // The handle is cleared before resuming, as resume() may run the coroutine to its end. If the
    // host answers before send() returns, no waiter is set yet and await_ready() later finds the
    // bytes, so nothing suspends.
    if (const auto waiter = std::exchange(pending->waiter, {}))
        waiter.resume();
}

PrefixLogger channelLog() {
    return getPrefixLogger(QStringLiteral("[native] "));
}

} // namespace

NativeChannel::NativeChannel(QString name, KioskNativeEndpoint host, QObject* parent)
    : QObject(parent), m_name(std::move(name)), m_nameUtf8(m_name.toUtf8()), m_host(host) {}

QCoro::Task<QVariant> NativeChannel::invokeMethod(const QString& method, const QVariant& arguments) {
    // Copies: the caller's references need not outlive the first suspension.
    const QString methodName = method;
    const QString channelName = m_name;
    const QByteArray message = native_codec::encodeMethodCall(methodName, arguments);

    auto pending = std::make_shared<PendingReply>();
    m_host.send(m_host.context, m_nameUtf8.constData(), reinterpret_cast<const unsigned char*>(message.constData()),
                size_t(message.size()), &deliverReply, new std::shared_ptr<PendingReply>(pending));
    // A named awaiter: g++ 12 destroys a temporary awaiter of a co_await that does not suspend twice,
    // which released the shared slot twice when the host answered before send() returned.
    ReplyAwaiter awaiter{pending};
    const QByteArray replyBytes = co_await awaiter;

    const std::optional<native_codec::Reply> reply = native_codec::decodeReply(replyBytes);
    if (!reply)
        throw NativeChannelException(QStringLiteral("bad-reply"),
                                     QStringLiteral("The reply to %1 could not be decoded").arg(methodName));
    switch (reply->kind) {
    case native_codec::Reply::Kind::notImplemented:
        throw NativeMethodNotImplementedException(methodName, channelName);
    case native_codec::Reply::Kind::error:
        throw NativeChannelException(reply->errorCode, reply->errorMessage);
    case native_codec::Reply::Kind::success:
        break;
    }
    QVariant result = reply->result;
    co_return result;
}

void NativeChannel::setMethodCallHandler(MethodCallHandler handler) {
    m_handler = std::move(handler);
    for (const auto& [method, arguments] : std::exchange(m_heldCalls, {})) {
        try {
            m_handler(method, arguments);
        } catch (const std::exception& error) {
            channelLog().e(QStringLiteral("The call ") + method + QStringLiteral(" from the host failed"), error);
        }
    }
}

KioskNativeEndpoint NativeChannel::endpoint() {
    return KioskNativeEndpoint{this, &NativeChannel::receiveFromHost};
}

void NativeChannel::receiveFromHost(void* context, const char* channel, const unsigned char* message,
                                    size_t messageSize, KioskNativeReplyFunction reply, void* replyContext) {
    auto* self = static_cast<NativeChannel*>(context);
    QByteArray answer; // not implemented, unless this channel handles it
    // Compared as UTF-8 bytes, hence the copy made at construction; a null or different name
    // leaves the answer empty.
    if (channel && self->m_nameUtf8 == channel)
        answer = self->handleCallFromHost(QByteArray(reinterpret_cast<const char*>(message), qsizetype(messageSize)));
    // By now the handler has run, even when the sender wants no answer.
    if (reply)
        reply(replyContext, reinterpret_cast<const unsigned char*>(answer.constData()), size_t(answer.size()));
}

QByteArray NativeChannel::handleCallFromHost(const QByteArray& message) {
    const std::optional<native_codec::MethodCall> call = native_codec::decodeMethodCall(message);
    if (!call) {
        channelLog().e(QStringLiteral("Dropped a call from the host that could not be decoded"));
        return native_codec::encodeErrorReply(QStringLiteral("bad-call"),
                                              QStringLiteral("The call could not be decoded"));
    }
    channelLog().d(QStringLiteral("Call from the host: ") + call->method);
    if (!m_handler) {
        // The host's few calls (show the window) are repeatable: beyond these, more are dropped.
        constexpr qsizetype kMaxHeldCalls = 16;
        if (m_heldCalls.size() < kMaxHeldCalls)
            m_heldCalls.append({call->method, call->arguments});
        return {};
    }
    try {
        return native_codec::encodeSuccessReply(m_handler(call->method, call->arguments));
    } catch (const std::exception& error) {
        channelLog().e(QStringLiteral("The call ") + call->method + QStringLiteral(" from the host failed"), error);
        return native_codec::encodeErrorReply(QStringLiteral("error"), QString::fromUtf8(error.what()));
    }
}

} // namespace kiosk
