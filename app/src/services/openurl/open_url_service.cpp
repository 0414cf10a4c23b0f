#include "services/openurl/open_url_service.h"

#include <QDesktopServices>
#include <QUrl>

namespace kiosk {

QCoro::Task<> DesktopOpenUrlService::openUrl(QString url) {
    // Strict parsing, and a scheme is required: a bare word would otherwise become a relative
    // path that the desktop opens as a file.
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.scheme().isEmpty())
        throw InvalidUrlException(url);
    if (!QDesktopServices::openUrl(parsed))
        throw CannotOpenUrlException(url);
    co_return;
}

} // namespace kiosk
