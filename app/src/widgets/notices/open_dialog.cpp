/*
 * Forwards a dialog request to the navigator found from the context and hands back the dialog's
 * answer.
 */
#include "widgets/notices/open_dialog.h"

namespace kiosk {

QCoro::Task<QVariant> openDialog(const QObject* context, Navigator::Destination dialog,
                                 QVariantMap properties, Navigator::DialogOptions options) {
    co_return co_await Navigator::of(context).pushDialog(dialog, std::move(properties), std::move(options));
}

} // namespace kiosk
