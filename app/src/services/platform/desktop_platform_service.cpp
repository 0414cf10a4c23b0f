/*
 * Fetches the login name by one call over the native channel.
 */
#include "services/platform/desktop_platform_service.h"

#include "services/platform/native_channel.h"

namespace kiosk {

QCoro::Task<QString> DesktopPlatformService::getLoggedInUserName() {
    const QVariant reply = co_await m_channel.invokeMethod(QStringLiteral("getLoggedInUserName"));
    // Checked by exact type, because toString() would also turn a number such as 42 into text.
    if (reply.typeId() != QMetaType::QString)
        throw NativeChannelException(QStringLiteral("bad-reply"),
                                     QStringLiteral("getLoggedInUserName answered no text"));
    QString name = reply.toString();
    co_return name;
}

} // namespace kiosk
