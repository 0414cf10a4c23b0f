#include "widgets/texts_object.h"

#include "gen_l10n/app_localizations.h"

namespace kiosk {

#define KIOSK_PLAIN_TEXT(name, source)                                                                       \
    QString TextsObject::name() const {                                                                      \
        return translate().name();                                                                           \
    }
#include "gen_l10n/plain_texts.inc"
#undef KIOSK_PLAIN_TEXT

void TextsObject::notifyLocaleChanged() {
    emit localeChanged();
}

QString TextsObject::localeName() const {
    return translate().localeName();
}

QString TextsObject::appInstallationSuccessful(const QString& title) const {
    return translate().appInstallationSuccessful(title);
}

QString TextsObject::appUpdateInstallationSuccessful(const QString& title) const {
    return translate().appUpdateInstallationSuccessful(title);
}

QString TextsObject::appUninstallationSuccessful(const QString& title) const {
    return translate().appUninstallationSuccessful(title);
}

QString TextsObject::appInstallationFailedWithError(const QString& title, const QString& reason) const {
    return translate().appInstallationFailedWithError(title, reason);
}

QString TextsObject::appUninstallationFailedWithError(const QString& title, const QString& reason) const {
    return translate().appUninstallationFailedWithError(title, reason);
}

QString TextsObject::appInstallationFailed(const QString& title) const {
    return translate().appInstallationFailed(title);
}

QString TextsObject::appUninstallationFailed(const QString& title) const {
    return translate().appUninstallationFailed(title);
}

QString TextsObject::uninstallConfirmationTitle(const QString& title) const {
    return translate().uninstallConfirmationTitle(title);
}

QString TextsObject::uninstallConfirmationQuestion(const QString& title) const {
    return translate().uninstallConfirmationQuestion(title);
}

QString TextsObject::couldNotLaunch(const QString& address) const {
    return translate().couldNotLaunch(address);
}

QString TextsObject::appVersion(const QString& version) const {
    return translate().appVersion(version);
}

QString TextsObject::buildNumber(const QString& build) const {
    return translate().buildNumber(build);
}

} // namespace kiosk
