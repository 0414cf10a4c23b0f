#pragma once

// The encoding of the native channel's messages, shared by the host and the app library; it is
// header-only so the host needs none of the app's internals to speak it. Both sides are built
// against the same Qt, and the stream version is fixed anyway so a Qt update cannot split them.
//
//   call:            method (QString), arguments (QVariant)
//   success reply:   ReplyTag::success, result (QVariant)
//   error reply:     ReplyTag::error, code (QString), message (QString)
//   not implemented: no bytes at all (the receiver has no handler for the method or channel)

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QString>
#include <QVariant>
#include <optional>

namespace kiosk::native_codec {

enum class ReplyTag : quint8 { success = 0, error = 1 };

inline constexpr QDataStream::Version streamVersion = QDataStream::Qt_6_0;

struct MethodCall {
    QString method;
    QVariant arguments;
};

struct Reply {
    enum class Kind { success, error, notImplemented };
    Kind kind = Kind::notImplemented;
    QVariant result;      // success only
    QString errorCode;    // error only
    QString errorMessage; // error only
};

inline QByteArray encodeMethodCall(const QString& method, const QVariant& arguments) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(streamVersion);
    out << method << arguments;
    return bytes;
}

// None when the bytes are not exactly one encoded call.
inline std::optional<MethodCall> decodeMethodCall(const QByteArray& bytes) {
    QDataStream in(bytes);
    in.setVersion(streamVersion);
    MethodCall call;
    in >> call.method >> call.arguments;
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return call;
}

inline QByteArray encodeSuccessReply(const QVariant& result) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(streamVersion);
    out << quint8(ReplyTag::success) << result;
    return bytes;
}

inline QByteArray encodeErrorReply(const QString& code, const QString& message) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(streamVersion);
    out << quint8(ReplyTag::error) << code << message;
    return bytes;
}

// None when the bytes are neither empty nor exactly one encoded reply.
inline std::optional<Reply> decodeReply(const QByteArray& bytes) {
    Reply reply;
    if (bytes.isEmpty())
        return reply;
    QDataStream in(bytes);
    in.setVersion(streamVersion);
    quint8 tag = 0;
    in >> tag;
    if (tag == quint8(ReplyTag::success)) {
        reply.kind = Reply::Kind::success;
        in >> reply.result;
    } else if (tag == quint8(ReplyTag::error)) {
        reply.kind = Reply::Kind::error;
        in >> reply.errorCode >> reply.errorMessage;
    } else {
        return std::nullopt;
    }
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return reply;
}

} // namespace kiosk::native_codec
