#pragma once

// Opens a QML type of the module as a dialog route on the window's navigator.
//
//   Navigator::DialogOptions options;
//   options.dimmed = false;
//   QVariant answer = co_await openDialog(this, "ConfirmUninstallDialog", {{"title", title}}, options);
//
// Only the context's engine is used, before the first suspension, so the context may go away
// while the dialog is open.

#include "widgets/navigation_utils.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QVariant>
#include <QVariantMap>

namespace kiosk {

QCoro::Task<QVariant> openDialog(const QObject* context, QByteArray typeName, QVariantMap properties,
                                 Navigator::DialogOptions options);

} // namespace kiosk
