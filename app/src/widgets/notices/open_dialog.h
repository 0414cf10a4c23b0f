#pragma once

// Opens one of the app's dialogs as a dialog route on the window's navigator.
//
//   Navigator::DialogOptions options;
//   options.dimmed = false;
//   QVariant answer = co_await openDialog(this, Navigator::ConfirmUninstallDialog, {{"title", title}},
//                                     options);
//
// Only the context's engine is used, before the first suspension, so the context may go away
// while the dialog is open.

#include "widgets/navigation_utils.h"

#include <QCoro/QCoroTask>
#include <QVariant>
#include <QVariantMap>

namespace kiosk {

QCoro::Task<QVariant> openDialog(const QObject* context, Navigator::Destination dialog,
                                 QVariantMap properties, Navigator::DialogOptions options);

} // namespace kiosk
