#include "app_localizations.h"

#include <QCoreApplication>

namespace kiosk {

// Each literal is spelled out in its translate() call so that lupdate can extract it.

QString TranslateEn::search() const {
    return QCoreApplication::translate("Translate", "Search");
}
QString TranslateEn::allStatuses() const {
    return QCoreApplication::translate("Translate", "All Statuses");
}
QString TranslateEn::installed() const {
    return QCoreApplication::translate("Translate", "Installed");
}
QString TranslateEn::notInstalled() const {
    return QCoreApplication::translate("Translate", "Not Installed");
}
QString TranslateEn::allTypes() const {
    return QCoreApplication::translate("Translate", "All Types");
}
QString TranslateEn::updates() const {
    return QCoreApplication::translate("Translate", "Updates");
}
QString TranslateEn::apps() const {
    return QCoreApplication::translate("Translate", "Apps");
}
QString TranslateEn::books() const {
    return QCoreApplication::translate("Translate", "Books");
}
QString TranslateEn::profiles() const {
    return QCoreApplication::translate("Translate", "Profiles");
}

QString TranslateEn::filesetHasUninstallableDependency() const {
    return QCoreApplication::translate("Translate", "Fileset has an uninstallable dependency");
}
QString TranslateEn::dependentFilesetStillInstalled() const {
    return QCoreApplication::translate("Translate", "Dependent fileset is still installed");
}
QString TranslateEn::installationFailed() const {
    return QCoreApplication::translate("Translate", "Installation failed");
}
QString TranslateEn::installationTimeoutExpired() const {
    return QCoreApplication::translate("Translate", "Installation timeout expired");
}
QString TranslateEn::appStoreFatalError() const {
    return QCoreApplication::translate("Translate", "Apple Web Services returned an unexpected error.");
}
QString TranslateEn::appStoreNotEnoughLicenses() const {
    return QCoreApplication::translate("Translate", "Not enough licenses.");
}
QString TranslateEn::appStoreNoVppToken() const {
    return QCoreApplication::translate("Translate", "No VPP token is configured.");
}
QString TranslateEn::appStoreAssetNotDeviceAssignable() const {
    return QCoreApplication::translate("Translate",
                                       "Asset is not assignable. It should be assigned to a user.");
}
QString TranslateEn::mdmEnrollmentMissing() const {
    return QCoreApplication::translate("Translate", "Device should be MDM-enrolled.");
}
QString TranslateEn::unknownError() const {
    return QCoreApplication::translate("Translate", "An unknown error has occurred.");
}
QString TranslateEn::appStoreNoVppUser() const {
    return QCoreApplication::translate("Translate", "No VPP user.");
}
QString TranslateEn::appStoreVppUserNotAssociated() const {
    return QCoreApplication::translate("Translate", "VPP user not associated.");
}
QString TranslateEn::appStoreVppUserIsRetired() const {
    return QCoreApplication::translate("Translate", "Acquired (but your VPP account was retired)");
}

QString TranslateEn::appInstallationSuccessful(const QString& title) const {
    return QCoreApplication::translate("Translate", "%1 successfully installed").arg(title);
}
QString TranslateEn::appUpdateInstallationSuccessful(const QString& title) const {
    return QCoreApplication::translate("Translate", "%1 successfully scheduled for installation").arg(title);
}
QString TranslateEn::appUninstallationSuccessful(const QString& title) const {
    return QCoreApplication::translate("Translate", "%1 successfully uninstalled").arg(title);
}
// Both values in one arg() call, so a title containing "%2" is not taken for a placeholder.
QString TranslateEn::appInstallationFailedWithError(const QString& title, const QString& reason) const {
    return QCoreApplication::translate(
               "Translate",
               "Installation of %1 failed: %2. Please try again later or contact your Administrator")
        .arg(title, reason);
}
QString TranslateEn::appUninstallationFailedWithError(const QString& title, const QString& reason) const {
    return QCoreApplication::translate(
               "Translate",
               "Uninstallation of %1 failed: %2. Please try again later or contact your Administrator")
        .arg(title, reason);
}

const Translate& translate() {
    static const TranslateEn english;
    return english;
}

} // namespace kiosk
