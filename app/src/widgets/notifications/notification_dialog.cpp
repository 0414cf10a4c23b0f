/*
 * Turns a notification into a dialog's properties and buttons, opens it and waits for it to close.
 * A process-wide count of these dialogs runs from before the first wait until closing or giving
 * up, and its value at the start decides whether the dialog dims the window.
 */
#include "widgets/notifications/notification_dialog.h"

#include "widgets/is_phone.h"
#include "widgets/notices/open_dialog.h"

#include <QPointer>

namespace kiosk {

namespace {

// A plain int without locking, so the calls that use it have to come from one thread.
int g_openNotificationDialogs = 0;

QString kindName(NotificationDialogAction::Kind kind) {
    switch (kind) {
    case NotificationDialogAction::Kind::ok:
        return QStringLiteral("ok");
    case NotificationDialogAction::Kind::close:
        return QStringLiteral("close");
    case NotificationDialogAction::Kind::openLink:
        return QStringLiteral("openLink");
    }
    return {};
}

} // namespace

QList<NotificationDialogAction> getNotificationDialogActions(const NotificationModel& notification,
                                                             const Translate& texts) {
    using Kind = NotificationDialogAction::Kind;
    // A link needs both parts: a url with an empty label still gives only the OK button.
    if (notification.url.isEmpty() || notification.urlLabel.isEmpty())
        return {{Kind::ok, texts.ok(), {}}};
    return {{Kind::close, texts.close(), {}}, {Kind::openLink, notification.urlLabel, notification.url}};
}

QVariantList notificationDialogActionsForQml(const NotificationModel& notification) {
    QVariantList actions;
    for (const NotificationDialogAction& action : getNotificationDialogActions(notification)) {
        actions.append(QVariantMap{{QStringLiteral("kind"), kindName(action.kind)},
                                   {QStringLiteral("text"), action.text},
                                   {QStringLiteral("url"), action.url}});
    }
    return actions;
}

int openNotificationDialogs() {
    return g_openNotificationDialogs;
}

Navigator::DialogOptions notificationDialogOptions(int openCount) {
    Navigator::DialogOptions options;
    options.dismissible = false;
    // With one dialog open already, the new one gets 2 and stays undimmed.
    options.dimmed = openCount <= 1;
    return options;
}

QCoro::Task<bool> showNotification(const QObject* context, NotificationModel notification) {
    // The context may be destroyed during the wait, and this pointer then turns null. The
    // notification is a by-value parameter, so it lives in the coroutine across both waits.
    const QPointer<const QObject> screen(context);
    // Counted from before the wait, so a second dialog whose window is still being laid out
    // already knows that it stacks over the first.
    const int openCount = ++g_openNotificationDialogs;
    // A window shown just now for this notification may not have its size yet.
    co_await getIsPhoneAsync();
    if (!screen) {
        // Balances the increment on the early exit; otherwise the next dialog would get 2 and open
        // undimmed with nothing beneath it.
        --g_openNotificationDialogs;
        co_return false;
    }
    QVariantMap properties{
        {QStringLiteral("title"), notification.title},
        {QStringLiteral("author"), notification.author},
        {QStringLiteral("body"), notification.body},
        {QStringLiteral("actions"), notificationDialogActionsForQml(notification)},
    };
    co_await openDialog(screen, Navigator::NotificationDialog, std::move(properties),
                        notificationDialogOptions(openCount));
    --g_openNotificationDialogs;
    co_return true;
}

} // namespace kiosk
