#include "widgets/texts_object.h"

#include "gen_l10n/app_localizations.h"

namespace kiosk {

namespace {

using PlainText = QString (Translate::*)() const;

struct NamedText {
    const char* name;
    PlainText text;
};

const NamedText kPlainTexts[] = {
    {"allCategories", &Translate::allCategories},
    {"deviceInfo", &Translate::deviceInfo},
    {"items", &Translate::items},
    {"search", &Translate::search},
    {"allStatuses", &Translate::allStatuses},
    {"installed", &Translate::installed},
    {"notInstalled", &Translate::notInstalled},
    {"allTypes", &Translate::allTypes},
    {"updates", &Translate::updates},
    {"apps", &Translate::apps},
    {"books", &Translate::books},
    {"profiles", &Translate::profiles},
    {"updateAvailable", &Translate::updateAvailable},
    {"noDescription", &Translate::noDescription},
    {"installationRequiresRestart", &Translate::installationRequiresRestart},
    {"deviceWillRestartDuringInstallation", &Translate::deviceWillRestartDuringInstallation},
    {"noSearchResultsFound", &Translate::noSearchResultsFound},
    {"noItemsMatchYourSearch", &Translate::noItemsMatchYourSearch},
    {"back", &Translate::back},
    {"install", &Translate::install},
    {"reinstall", &Translate::reinstall},
    {"uninstall", &Translate::uninstall},
    {"goToAppStore", &Translate::goToAppStore},
    {"moreOptions", &Translate::moreOptions},
    {"categories", &Translate::categories},
    {"expanded", &Translate::expanded},
    {"collapsed", &Translate::collapsed},
    {"clearSearch", &Translate::clearSearch},
    {"catalogue", &Translate::catalogue},
    {"requesting", &Translate::requesting},
    {"requested", &Translate::requested},
    {"installationProgress", &Translate::installationProgress},
    {"uninstallationProgress", &Translate::uninstallationProgress},
    {"uninstalling", &Translate::uninstalling},
    {"installationSuccessfullyRequested", &Translate::installationSuccessfullyRequested},
    {"uninstallationSuccessfullyRequested", &Translate::uninstallationSuccessfullyRequested},
    {"description", &Translate::description},
    {"readMore", &Translate::readMore},
    {"readLess", &Translate::readLess},
    {"updated", &Translate::updated},
    {"size", &Translate::size},
    {"status", &Translate::status},
    {"cancel", &Translate::cancel},
    {"filesetHasUninstallableDependency", &Translate::filesetHasUninstallableDependency},
    {"dependentFilesetStillInstalled", &Translate::dependentFilesetStillInstalled},
    {"installationFailed", &Translate::installationFailed},
    {"installationTimeoutExpired", &Translate::installationTimeoutExpired},
    {"appStoreFatalError", &Translate::appStoreFatalError},
    {"appStoreNotEnoughLicenses", &Translate::appStoreNotEnoughLicenses},
    {"appStoreNoVppToken", &Translate::appStoreNoVppToken},
    {"appStoreAssetNotDeviceAssignable", &Translate::appStoreAssetNotDeviceAssignable},
    {"mdmEnrollmentMissing", &Translate::mdmEnrollmentMissing},
    {"unknownError", &Translate::unknownError},
    {"appStoreNoVppUser", &Translate::appStoreNoVppUser},
    {"appStoreVppUserNotAssociated", &Translate::appStoreVppUserNotAssociated},
    {"appStoreVppUserIsRetired", &Translate::appStoreVppUserIsRetired},
    {"tryAgain", &Translate::tryAgain},
    {"error", &Translate::error},
    {"unableToProcessLicenseFor", &Translate::unableToProcessLicenseFor},
    {"problemWhileTryingToInstall", &Translate::problemWhileTryingToInstall},
    {"organizationInviteNeeded", &Translate::organizationInviteNeeded},
    {"vppLicenseNeeded", &Translate::vppLicenseNeeded},
    {"vppUserIsRetired", &Translate::vppUserIsRetired},
    {"filesetHasUninstallableDependencyContactAdmin", &Translate::filesetHasUninstallableDependencyContactAdmin},
    {"dependentFilesetStillInstalledContactAdmin", &Translate::dependentFilesetStillInstalledContactAdmin},
    {"pleaseTryAgainOrContactAdmin", &Translate::pleaseTryAgainOrContactAdmin},
    {"appStoreFatalErrorContactAdmin", &Translate::appStoreFatalErrorContactAdmin},
    {"appStoreNotEnoughLicensesContactAdmin", &Translate::appStoreNotEnoughLicensesContactAdmin},
    {"appStoreNoVppTokenContactAdmin", &Translate::appStoreNoVppTokenContactAdmin},
    {"appStoreAssetNotDeviceAssignableContactAdmin", &Translate::appStoreAssetNotDeviceAssignableContactAdmin},
    {"mdmEnrollmentMissingContactAdmin", &Translate::mdmEnrollmentMissingContactAdmin},
    {"unknownErrorContactAdmin", &Translate::unknownErrorContactAdmin},
    {"canBeDownloadedAfterJoining", &Translate::canBeDownloadedAfterJoining},
    {"askYourAdminForInvite", &Translate::askYourAdminForInvite},
    {"changesMayTakeTimeAfterJoining", &Translate::changesMayTakeTimeAfterJoining},
    {"deviceInformation", &Translate::deviceInformation},
    {"serverInformation", &Translate::serverInformation},
    {"name", &Translate::name},
    {"address", &Translate::address},
    {"clientVersion", &Translate::clientVersion},
    {"platform", &Translate::platform},
    {"modelVersion", &Translate::modelVersion},
    {"tickleInterval", &Translate::tickleInterval},
    {"fileCheckInterval", &Translate::fileCheckInterval},
    {"velbrookServer", &Translate::velbrookServer},
    {"serverConnection", &Translate::serverConnection},
    {"lastSuccessfulConnection", &Translate::lastSuccessfulConnection},
    {"enabled", &Translate::enabled},
    {"notConnected", &Translate::notConnected},
    {"connectedUpdatesFound", &Translate::connectedUpdatesFound},
    {"connectedNoUpdates", &Translate::connectedNoUpdates},
    {"clientIsArchived", &Translate::clientIsArchived},
    {"companyInformation", &Translate::companyInformation},
    {"noCompanyInformationAvailable", &Translate::noCompanyInformationAvailable},
    {"boostersNotConfigured", &Translate::boostersNotConfigured},
    {"verifyDevice", &Translate::verifyDevice},
    {"verifyRequestPending", &Translate::verifyRequestPending},
    {"verifyRequestAccepted", &Translate::verifyRequestAccepted},
    {"verificationSentSuccessfully", &Translate::verificationSentSuccessfully},
    {"verificationFailed", &Translate::verificationFailed},
    {"reportingNotice", &Translate::reportingNotice},
    {"privacyPolicy", &Translate::privacyPolicy},
    {"allRightsReserved", &Translate::allRightsReserved},
    {"deviceLocked", &Translate::deviceLocked},
    {"deviceMissing", &Translate::deviceMissing},
    {"deviceIsLocked", &Translate::deviceIsLocked},
    {"deviceReportedMissing", &Translate::deviceReportedMissing},
    {"selfServiceKioskNotAvailable", &Translate::selfServiceKioskNotAvailable},
    {"pleaseContactYourAdministrator", &Translate::pleaseContactYourAdministrator},
    {"pleaseCallThisNumber", &Translate::pleaseCallThisNumber},
    {"connectionError", &Translate::connectionError},
    {"serverConnectionFailedCheckInternet", &Translate::serverConnectionFailedCheckInternet},
    {"clientConnectionFailed", &Translate::clientConnectionFailed},
    {"failedToLoadData", &Translate::failedToLoadData},
    {"connectionToServerFailed", &Translate::connectionToServerFailed},
    {"checkInternetConnection", &Translate::checkInternetConnection},
    {"close", &Translate::close},
    {"organizations", &Translate::organizations},
    {"licensedItemsNeedRegistration", &Translate::licensedItemsNeedRegistration},
    {"noPendingInvitations", &Translate::noPendingInvitations},
    {"noPendingInvitesForOrganizations", &Translate::noPendingInvitesForOrganizations},
    {"join", &Translate::join},
    {"retired", &Translate::retired},
    {"name", &Translate::name},
};

} // namespace

const QVariantMap& TextsObject::texts() const {
    if (m_texts.isEmpty()) {
        const Translate& current = translate();
        for (const NamedText& entry : kPlainTexts)
            m_texts.insert(QString::fromLatin1(entry.name), (current.*entry.text)());
    }
    return m_texts;
}

void TextsObject::notifyLocaleChanged() {
    m_texts.clear();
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
