#pragma once

// Opens links in the desktop's default handler (browser, mail program, phone app).
//
//   co_await registry.openUrlService().openUrl(QStringLiteral("mailto:help@example.com"));
//
// Screens go through openUrl(context, url), which turns a failure into an error snack bar.

#include "utils/kiosk_exception.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace kiosk {

class OpenUrlServiceException : public KioskException {
public:
    using KioskException::KioskException;
};

// The text is not a URI at all.
class InvalidUrlException : public OpenUrlServiceException {
public:
    using OpenUrlServiceException::OpenUrlServiceException;
    QString typeName() const override { return QStringLiteral("InvalidUrlException"); }
};

// The desktop has no handler for the URI, or opening it failed.
class CannotOpenUrlException : public OpenUrlServiceException {
public:
    using OpenUrlServiceException::OpenUrlServiceException;
    QString typeName() const override { return QStringLiteral("CannotOpenUrlException"); }
};

class OpenUrlService {
public:
    virtual ~OpenUrlService() = default;
    virtual QCoro::Task<> openUrl(QString url) = 0;
};

// Hands URIs to the desktop through QDesktopServices.
class DesktopOpenUrlService : public OpenUrlService {
public:
    QCoro::Task<> openUrl(QString url) override;
};

} // namespace kiosk
