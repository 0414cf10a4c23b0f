// The app library's C entry, called by the host executable.

#include "main_desktop.h"
#include "services/platform/native_channel.h"

#include <QStringList>

extern "C" Q_DECL_EXPORT KioskNativeEndpoint kioskAppStart(int argumentCount, const char* const* arguments,
                                                           KioskNativeEndpoint host) {
    QStringList argumentList;
    argumentList.reserve(argumentCount);
    for (int i = 0; i < argumentCount; ++i)
        argumentList.append(QString::fromUtf8(arguments[i]));

    // Lives as long as the process, like the host's end.
    auto* channel = new kiosk::NativeChannel(QStringLiteral(KIOSK_NATIVE_CHANNEL_NAME), host);
    // The task runs on by itself past its first wait; the event loop carries the rest.
    kiosk::appMain(argumentList, channel);
    return channel->endpoint();
}
