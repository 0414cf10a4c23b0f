/*
 * Carries calls between the host and the app over a C function-pointer interface. Outgoing calls
 * are encoded and handed to the endpoint given to connectApp; incoming ones arrive in
 * receiveFromApp, which passes the bytes to answerAppCall and sends its encoded answer back.
 */
#include "host_channel.h"

#include "services/platform/native_message_codec.h"

#include <cstring>
#include <pwd.h>
#include <unistd.h>

namespace kiosk::host {

KioskNativeEndpoint HostChannel::endpoint() {
    // The context is this object, but receiveFromApp ignores it, because its answers need no
    // channel state.
    return KioskNativeEndpoint{this, &HostChannel::receiveFromApp};
}

void HostChannel::invokeAppMethod(const QString& method) {
    if (!m_app.send)
        return;
    const QByteArray message = native_codec::encodeMethodCall(method, QVariant());
    // The two null arguments mean that no reply is requested.
    m_app.send(m_app.context, KIOSK_NATIVE_CHANNEL_NAME, reinterpret_cast<const unsigned char*>(message.constData()),
               size_t(message.size()), nullptr, nullptr);
}

void HostChannel::receiveFromApp(void*, const char* channel, const unsigned char* message, size_t messageSize,
                                 KioskNativeReplyFunction reply, void* replyContext) {
    QByteArray answer; // not implemented, on any other channel
    if (channel && std::strcmp(channel, KIOSK_NATIVE_CHANNEL_NAME) == 0)
        answer = answerAppCall(QByteArray(reinterpret_cast<const char*>(message), qsizetype(messageSize)));
    // The reply is given before returning, while the bytes of answer still exist.
    if (reply)
        reply(replyContext, reinterpret_cast<const unsigned char*>(answer.constData()), size_t(answer.size()));
}

QByteArray answerAppCall(const QByteArray& message) {
    const std::optional<native_codec::MethodCall> call = native_codec::decodeMethodCall(message);
    if (!call)
        return native_codec::encodeErrorReply(QStringLiteral("bad-call"),
                                              QStringLiteral("The call could not be decoded"));
    if (call->method == QLatin1String("getLoggedInUserName")) {
        if (const std::optional<QString> name = loggedInUserName())
            return native_codec::encodeSuccessReply(*name);
        return native_codec::encodeErrorReply(
            QStringLiteral("no-user"), QStringLiteral("User %1 has no entry in the password database").arg(geteuid()));
    }
    return {};
}

std::optional<QString> loggedInUserName() {
    // The reentrant form: the static buffer of getpwuid may be shared with other callers.
    passwd entry{};
    passwd* found = nullptr;
    // sysconf returns -1 when the system names no limit, hence the fallback size.
    long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    QByteArray buffer(bufferSize > 0 ? bufferSize : 16384, Qt::Uninitialized);
    // A user without an entry gives result 0 with found left null, so both are checked.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), size_t(buffer.size()), &found) != 0 || !found)
        return std::nullopt;
    // pw_name points into buffer, so the name is copied out before returning.
    return QString::fromLocal8Bit(found->pw_name);
}

} // namespace kiosk::host
