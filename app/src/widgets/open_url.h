#pragma once

// Opens a link for a screen: through the registry's OpenUrlService, and when the link cannot be
// opened, with the error snack bar "Could not launch <url>" — unless the screen is gone by then.
//
//   openUrl(this, QStringLiteral("mailto:") + email);        // C++, from a screen's state
//   UrlOpener.openUrl(linkText, "tel:" + phone)               // QML; the item is the screen's stand-in

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace kiosk {

QCoro::Task<> openUrl(const QObject* context, QString url);

class UrlOpener : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Starts opening the link; the context (an item of the calling screen) decides whether the
    // failure is still shown.
    Q_INVOKABLE void openUrl(QObject* context, const QString& url);
};

} // namespace kiosk
