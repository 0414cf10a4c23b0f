/*
 * Awaits the service's answer in a coroutine and reports only after it; UrlOpener starts that same
 * coroutine for QML without awaiting it.
 */
#include "widgets/open_url.h"

#include "gen_l10n/app_localizations.h"
#include "services/registry/service_registry.h"
#include "widgets/snack_bar.h"

#include <QPointer>

namespace kiosk {

QCoro::Task<> openUrl(const QObject* context, QString url) {
    // Turns null if the context is destroyed while the coroutine is suspended; the check before
    // the snack bar relies on this.
    const QPointer<const QObject> screen(context);
    OpenUrlService& service = ServiceRegistry::of(context).openUrlService();
    bool failed = false;
    try {
        co_await service.openUrl(url);
    } catch (const OpenUrlServiceException&) {
        failed = true;
    }
    if (failed && screen)
        showSnackBar(screen, translate().couldNotLaunch(url), SnackBarType::error);
}

void UrlOpener::openUrl(QObject* context, const QString& url) {
    // Runs on by itself; nothing waits for the link to open.
    kiosk::openUrl(context ? context : this, url);
}

} // namespace kiosk
