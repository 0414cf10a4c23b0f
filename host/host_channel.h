#pragma once

#include "services/platform/native_channel_abi.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace kiosk::host {

// The host's end of the native channel: answers the app's calls and calls the app.
//
//   HostChannel channel;
//   channel.connectApp(kioskAppStart(argc, argv, channel.endpoint()));
//   channel.invokeAppMethod(QStringLiteral("showMainWindow"));
class HostChannel {
public:
    HostChannel() = default;
    HostChannel(const HostChannel&) = delete;
    HostChannel& operator=(const HostChannel&) = delete;

    // Where the app sends its calls; valid while this object lives.
    KioskNativeEndpoint endpoint();
    // Where calls to the app go, once it has started.
    void connectApp(KioskNativeEndpoint app) { m_app = app; }

    // Calls a method of the app without arguments and without waiting for an answer; nothing
    // happens before the app is connected.
    void invokeAppMethod(const QString& method);

private:
    static void receiveFromApp(void* context, const char* channel, const unsigned char* message,
                               size_t messageSize, KioskNativeReplyFunction reply, void* replyContext);

    KioskNativeEndpoint m_app{nullptr, nullptr};
};

// The encoded reply to one encoded call from the app: "getLoggedInUserName" is answered with
// loggedInUserName() (an error when there is none), every other method is not implemented.
QByteArray answerAppCall(const QByteArray& message);

// The login name of the process's effective user, from the password database; none when the
// user has no entry there.
std::optional<QString> loggedInUserName();

} // namespace kiosk::host
