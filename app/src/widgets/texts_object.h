#pragma once

// The texts of the current locale for QML: each plain text of the table (gen_l10n/plain_texts.inc)
// as a typed property, parameterised ones as functions.
//
//   Label { text: Texts.allCategories }
//   Label { text: Texts.couldNotLaunch(url) }

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kiosk {

class TextsObject : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Texts)
    QML_SINGLETON
#define KIOSK_PLAIN_TEXT(name, source) Q_PROPERTY(QString name READ name NOTIFY localeChanged)
#include "gen_l10n/plain_texts.inc"
#undef KIOSK_PLAIN_TEXT
    Q_PROPERTY(QString localeName READ localeName NOTIFY localeChanged)

public:
    using QObject::QObject;

#define KIOSK_PLAIN_TEXT(name, source) QString name() const;
#include "gen_l10n/plain_texts.inc"
#undef KIOSK_PLAIN_TEXT
    QString localeName() const;

    Q_INVOKABLE QString appInstallationSuccessful(const QString& title) const;
    Q_INVOKABLE QString appUpdateInstallationSuccessful(const QString& title) const;
    Q_INVOKABLE QString appUninstallationSuccessful(const QString& title) const;
    Q_INVOKABLE QString appInstallationFailedWithError(const QString& title, const QString& reason) const;
    Q_INVOKABLE QString appUninstallationFailedWithError(const QString& title, const QString& reason) const;
    Q_INVOKABLE QString appInstallationFailed(const QString& title) const;
    Q_INVOKABLE QString appUninstallationFailed(const QString& title) const;
    Q_INVOKABLE QString uninstallConfirmationTitle(const QString& title) const;
    Q_INVOKABLE QString uninstallConfirmationQuestion(const QString& title) const;
    Q_INVOKABLE QString couldNotLaunch(const QString& address) const;
    Q_INVOKABLE QString appVersion(const QString& version) const;
    Q_INVOKABLE QString buildNumber(const QString& build) const;

    // Tells bindings to re-read every text after the current locale changed.
    void notifyLocaleChanged();

signals:
    void localeChanged();
};

} // namespace kiosk
