#pragma once

// The in-app dialog of one administrator notification, opened when its desktop notification is
// clicked. Stacked notification dialogs darken the window only once.
//
//   const bool shown = co_await showNotification(homeScreenState, notification);
//   // returns once the dialog is closed; false when the screen was gone before it could open

#include "gen_l10n/app_localizations.h"
#include "models/notification_model.h"
#include "widgets/navigation_utils.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QVariantList>

namespace kiosk {

// One button of the dialog's button row.
struct NotificationDialogAction {
    enum class Kind {
        ok,       // filled, closes the dialog
        close,    // outlined, closes the dialog
        openLink, // filled, opens url and leaves the dialog open
    };
    Kind kind = Kind::ok;
    QString text;
    QString url;

    bool operator==(const NotificationDialogAction&) const = default;
};

// "OK" alone, or "Close" and the link's label when the notification has both a link and a label.
QList<NotificationDialogAction> getNotificationDialogActions(const NotificationModel& notification,
                                                             const Translate& texts = translate());
// The same as the dialog's QML reads them: {kind: "ok" | "close" | "openLink", text, url}.
QVariantList notificationDialogActionsForQml(const NotificationModel& notification);

// Notification dialogs open at this moment, across the process.
int openNotificationDialogs();

// The route options of a notification dialog opened while `openCount` of them (itself included)
// are open: modal, not closed by a press beside it, and dimmed only for the first one.
Navigator::DialogOptions notificationDialogOptions(int openCount);

// Opens the dialog once the window has been laid out and waits until it is closed. Returns false,
// without opening anything, when the screen (context) went away meanwhile.
QCoro::Task<bool> showNotification(const QObject* context, NotificationModel notification);

} // namespace kiosk
