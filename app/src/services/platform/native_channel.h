#pragma once

// The app's end of the native channel to the host.
//
//   NativeChannel channel(QStringLiteral(KIOSK_NATIVE_CHANNEL_NAME), hostEndpoint);
//   const QVariant name = co_await channel.invokeMethod(QStringLiteral("getLoggedInUserName"));
//   channel.setMethodCallHandler([](const QString& method, const QVariant&) -> QVariant { ... });
//   KioskNativeEndpoint forHost = channel.endpoint();   // how the host calls the app

#include "services/platform/native_channel_abi.h"
#include "utils/kiosk_exception.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <utility>

#include <QCoro/QCoroTask>

namespace kiosk {

// The host answered a call with an error, or with bytes that are no reply.
class NativeChannelException : public KioskException {
public:
    NativeChannelException(QString code, QString message)
        : KioskException(std::move(message)), m_code(std::move(code)) {}
    QString typeName() const override { return QStringLiteral("NativeChannelException"); }
    QString toString() const override {
        return typeName() + QStringLiteral("(") + m_code + QStringLiteral(", ") + message() + QStringLiteral(")");
    }
    const QString& code() const { return m_code; }

private:
    QString m_code;
};

// The host has no handler for the method.
class NativeMethodNotImplementedException : public KioskException {
public:
    NativeMethodNotImplementedException(const QString& method, const QString& channel)
        : KioskException(QStringLiteral("No implementation found for method %1 on channel %2").arg(method, channel)) {}
    QString typeName() const override { return QStringLiteral("NativeMethodNotImplementedException"); }
};

class NativeChannel : public QObject {
    Q_OBJECT

public:
    // Answers one call from the host; the result is sent back as the reply (an empty QVariant
    // for "no answer"). An exception it throws becomes an error reply.
    using MethodCallHandler = std::function<QVariant(const QString& method, const QVariant& arguments)>;

    // host: where this channel's calls to the host go; it must live as long as the channel.
    NativeChannel(QString name, KioskNativeEndpoint host, QObject* parent = nullptr);

    const QString& name() const { return m_name; }

    // Calls a method of the host and completes with its result. Throws
    // NativeMethodNotImplementedException when the host has no handler for it, and
    // NativeChannelException when the host answered with an error or garbage. The host may
    // reply at once or on a later turn of the event loop.
    QCoro::Task<QVariant> invokeMethod(const QString& method, const QVariant& arguments = {});

    // Installs the handler for calls from the host, replacing any earlier one. Until one is
    // installed, every call from the host is answered "not implemented" and kept (a few at most):
    // the first handler then receives them, in order (a second launch may ask for the window
    // while it still loads).
    void setMethodCallHandler(MethodCallHandler handler);

    // The endpoint through which the host calls the app; valid while this channel lives.
    KioskNativeEndpoint endpoint();

private:
    static void receiveFromHost(void* context, const char* channel, const unsigned char* message,
                                size_t messageSize, KioskNativeReplyFunction reply, void* replyContext);
    // The encoded reply to one encoded call from the host.
    QByteArray handleCallFromHost(const QByteArray& message);

    QString m_name;
    QByteArray m_nameUtf8;
    KioskNativeEndpoint m_host;
    MethodCallHandler m_handler;
    QList<std::pair<QString, QVariant>> m_heldCalls;
};

} // namespace kiosk
