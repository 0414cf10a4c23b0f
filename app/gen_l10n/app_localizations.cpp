#include "app_localizations.h"

#include "utils/logging/logger.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <algorithm>
#include <memory>
#include <vector>

namespace kiosk {

namespace {

// Puts the values in for %1, %2, ... in one pass, so a value that itself contains "%2" stays as it
// is. A language may leave a value out (the French failed-installation text has no title), which
// QString::arg would report as a warning in the log.
QString fill(QStringView pattern, std::initializer_list<QStringView> values) {
    QString result;
    result.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == u'%' && i + 1 < pattern.size()) {
            const int index = pattern[i + 1].digitValue();
            if (index >= 1 && index <= int(values.size())) {
                result += values.begin()[index - 1];
                ++i;
                continue;
            }
        }
        result += pattern[i];
    }
    return result;
}

} // namespace

// Each English text is spelled out where it is used, marked for lupdate in the context "Translate".

QString Translate::allCategories() const {
    return text(QT_TRANSLATE_NOOP("Translate", "All Categories"));
}
QString Translate::deviceInfo() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Device Info"));
}
QString Translate::items() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Items:"));
}
QString Translate::search() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Search"));
}
QString Translate::allStatuses() const {
    return text(QT_TRANSLATE_NOOP("Translate", "All Statuses"));
}
QString Translate::installed() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Installed"));
}
QString Translate::notInstalled() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Not Installed"));
}
QString Translate::allTypes() const {
    return text(QT_TRANSLATE_NOOP("Translate", "All Types"));
}
QString Translate::updates() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Updates"));
}
QString Translate::apps() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Apps"));
}
QString Translate::books() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Books"));
}
QString Translate::profiles() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Profiles"));
}
QString Translate::updateAvailable() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Update available"));
}
QString Translate::noDescription() const {
    return text(QT_TRANSLATE_NOOP("Translate", "No Description"));
}
QString Translate::installationRequiresRestart() const {
    return text(QT_TRANSLATE_NOOP("Translate", "This installation requires a restart of the device"));
}
QString Translate::deviceWillRestartDuringInstallation() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Device will restart during installation"));
}
QString Translate::noSearchResultsFound() const {
    return text(QT_TRANSLATE_NOOP("Translate", "No search results found"));
}
QString Translate::noItemsMatchYourSearch() const {
    return text(QT_TRANSLATE_NOOP("Translate", "There are no items that match your search"));
}
QString Translate::back() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Back"));
}
QString Translate::install() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Install"));
}
QString Translate::reinstall() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Reinstall"));
}
QString Translate::uninstall() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Uninstall"));
}
QString Translate::goToAppStore() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Go to App Store"));
}
QString Translate::moreOptions() const {
    return text(QT_TRANSLATE_NOOP("Translate", "More Options"));
}
QString Translate::categories() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Categories"));
}
QString Translate::expanded() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Expanded"));
}
QString Translate::collapsed() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Collapsed"));
}
QString Translate::clearSearch() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Clear search"));
}
QString Translate::catalogue() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Catalogue"));
}
QString Translate::requesting() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Requesting..."));
}
QString Translate::requested() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Requested"));
}
QString Translate::uninstalling() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Uninstalling..."));
}
QString Translate::installationSuccessfullyRequested() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Installation successfully requested"));
}
QString Translate::uninstallationSuccessfullyRequested() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Uninstallation successfully requested"));
}
QString Translate::description() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Description"));
}
QString Translate::readMore() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Read More"));
}
QString Translate::readLess() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Read Less"));
}
QString Translate::updated() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Updated"));
}
QString Translate::size() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Size"));
}
QString Translate::status() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Status"));
}
QString Translate::cancel() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Cancel"));
}
QString Translate::filesetHasUninstallableDependency() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Fileset has an uninstallable dependency"));
}
QString Translate::dependentFilesetStillInstalled() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Dependent fileset is still installed"));
}
QString Translate::installationFailed() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Installation failed"));
}
QString Translate::installationTimeoutExpired() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Installation timeout expired"));
}
QString Translate::appStoreFatalError() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Apple Web Services returned an unexpected error."));
}
QString Translate::appStoreNotEnoughLicenses() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Not enough licenses."));
}
QString Translate::appStoreNoVppToken() const {
    return text(QT_TRANSLATE_NOOP("Translate", "No VPP token is configured."));
}
QString Translate::appStoreAssetNotDeviceAssignable() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Asset is not assignable. It should be assigned to a user."));
}
QString Translate::mdmEnrollmentMissing() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Device should be MDM-enrolled."));
}
QString Translate::unknownError() const {
    return text(QT_TRANSLATE_NOOP("Translate", "An unknown error has occurred."));
}
QString Translate::appStoreNoVppUser() const {
    return text(QT_TRANSLATE_NOOP("Translate", "No VPP user."));
}
QString Translate::appStoreVppUserNotAssociated() const {
    return text(QT_TRANSLATE_NOOP("Translate", "VPP user not associated."));
}
QString Translate::appStoreVppUserIsRetired() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Acquired (but your VPP account was retired)"));
}
QString Translate::tryAgain() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Try Again"));
}
QString Translate::error() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Error:"));
}
QString Translate::unableToProcessLicenseFor() const {
    return text(QT_TRANSLATE_NOOP("Translate", "We were unable to process your license for"));
}
QString Translate::problemWhileTryingToInstall() const {
    return text(QT_TRANSLATE_NOOP("Translate", "There was a problem while trying to install"));
}
QString Translate::organizationInviteNeeded() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Organization invite needed"));
}
QString Translate::vppLicenseNeeded() const {
    return text(QT_TRANSLATE_NOOP("Translate", "VPP License needed"));
}
QString Translate::vppUserIsRetired() const {
    return text(QT_TRANSLATE_NOOP("Translate", "VPP User is retired"));
}
QString Translate::filesetHasUninstallableDependencyContactAdmin() const {
    return text(QT_TRANSLATE_NOOP("Translate",
                                  "Fileset has an uninstallable dependency. Please contact your admin."));
}
QString Translate::dependentFilesetStillInstalledContactAdmin() const {
    return text(
        QT_TRANSLATE_NOOP("Translate", "Dependent fileset is still installed. Please contact your admin"));
}
QString Translate::pleaseTryAgainOrContactAdmin() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Please try again or contact your admin."));
}
QString Translate::appStoreFatalErrorContactAdmin() const {
    return text(QT_TRANSLATE_NOOP(
        "Translate",
        "Apple Web Service returned an unexpected error. Please try again or contact your admin."));
}
QString Translate::appStoreNotEnoughLicensesContactAdmin() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Not enough licenses. Please contact your admin."));
}
QString Translate::appStoreNoVppTokenContactAdmin() const {
    return text(QT_TRANSLATE_NOOP("Translate", "No VPP token is configured. Please contact your admin."));
}
QString Translate::appStoreAssetNotDeviceAssignableContactAdmin() const {
    return text(QT_TRANSLATE_NOOP(
        "Translate",
        "Asset is not device assignable. It should be assigned to a user. Please contact your admin."));
}
QString Translate::mdmEnrollmentMissingContactAdmin() const {
    return text(QT_TRANSLATE_NOOP("Translate", "MDM Enrollment is missing. Please contact your admin."));
}
QString Translate::unknownErrorContactAdmin() const {
    return text(QT_TRANSLATE_NOOP("Translate",
                                  "An Unknown error has occurred. Please try again or contact your admin."));
}
QString Translate::canBeDownloadedAfterJoining() const {
    return text(
        QT_TRANSLATE_NOOP("Translate", "can be downloaded after you join the relevant organization."));
}
QString Translate::askYourAdminForInvite() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Ask your admin for an invite."));
}
QString Translate::changesMayTakeTimeAfterJoining() const {
    return text(
        QT_TRANSLATE_NOOP("Translate", "After joining it will maybe take some time for changes to apply."));
}
QString Translate::deviceInformation() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Device Information"));
}
QString Translate::serverInformation() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Server Information"));
}
QString Translate::name() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Name"));
}
QString Translate::address() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Address"));
}
QString Translate::clientVersion() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Client Version"));
}
QString Translate::platform() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Platform"));
}
QString Translate::modelVersion() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Model Version"));
}
QString Translate::tickleInterval() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Tickle Interval"));
}
QString Translate::fileCheckInterval() const {
    return text(QT_TRANSLATE_NOOP("Translate", "File Check Interval"));
}
QString Translate::velbrookServer() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Velbrook Server"));
}
QString Translate::serverConnection() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Server Connection"));
}
QString Translate::lastSuccessfulConnection() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Last Successful Connection"));
}
QString Translate::enabled() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Enabled"));
}
QString Translate::notConnected() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Not connected"));
}
QString Translate::connectedUpdatesFound() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Connected (updates found)"));
}
QString Translate::connectedNoUpdates() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Connected (no updates)"));
}
QString Translate::clientIsArchived() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Client is archived."));
}
QString Translate::companyInformation() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Company Information"));
}
QString Translate::noCompanyInformationAvailable() const {
    return text(QT_TRANSLATE_NOOP("Translate", "No company information available"));
}
QString Translate::boostersNotConfigured() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Boosters are not configured for this client"));
}
QString Translate::verifyDevice() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Verify Device"));
}
QString Translate::verifyRequestPending() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Verify Request Pending"));
}
QString Translate::verifyRequestAccepted() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Verify Request Accepted"));
}
QString Translate::verificationSentSuccessfully() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Verification sent successfully"));
}
QString Translate::verificationFailed() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Verification Failed"));
}
QString Translate::reportingNotice() const {
    return text(QT_TRANSLATE_NOOP(
        "Translate", "This application has the potential to report information to the enrollment server. "
                     "These settings are controlled by your local administrator."));
}
QString Translate::privacyPolicy() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Velbrook Privacy Policy"));
}
QString Translate::allRightsReserved() const {
    return text(QT_TRANSLATE_NOOP("Translate", "All Rights Reserved."));
}
QString Translate::deviceLocked() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Device Locked"));
}
QString Translate::deviceMissing() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Device Missing"));
}
QString Translate::deviceIsLocked() const {
    return text(QT_TRANSLATE_NOOP("Translate", "This device is currently locked."));
}
QString Translate::deviceReportedMissing() const {
    return text(QT_TRANSLATE_NOOP("Translate", "This device has been reported missing."));
}
QString Translate::selfServiceKioskNotAvailable() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Self-service Kiosk is not available."));
}
QString Translate::pleaseContactYourAdministrator() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Please contact your administrator."));
}
QString Translate::pleaseCallThisNumber() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Please call this number:"));
}
QString Translate::connectionError() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Connection Error"));
}
QString Translate::serverConnectionFailedCheckInternet() const {
    return text(QT_TRANSLATE_NOOP(
        "Translate",
        "Connection to the server failed. Please check your internet connection or contact your admin."));
}
QString Translate::clientConnectionFailed() const {
    return text(
        QT_TRANSLATE_NOOP("Translate", "Connection to the client failed. Please contact your admin."));
}
QString Translate::failedToLoadData() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Failed to load data"));
}
QString Translate::connectionToServerFailed() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Connection to the server failed."));
}
QString Translate::checkInternetConnection() const {
    return text(
        QT_TRANSLATE_NOOP("Translate", "Please check your internet connection or contact your admin."));
}
QString Translate::close() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Close"));
}
QString Translate::organizations() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Organizations"));
}
QString Translate::licensedItemsNeedRegistration() const {
    return text(QT_TRANSLATE_NOOP("Translate", "You will not be able to download any books or apps requiring "
                                               "a licence until your registration is complete."));
}
QString Translate::noPendingInvitations() const {
    return text(QT_TRANSLATE_NOOP("Translate", "No pending invitations"));
}
QString Translate::noPendingInvitesForOrganizations() const {
    return text(QT_TRANSLATE_NOOP("Translate", "There are currently no pending invites for organizations."));
}
QString Translate::join() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Join"));
}
QString Translate::retired() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Retired"));
}

QString Translate::appInstallationSuccessful(const QString& title) const {
    return fill(text(QT_TRANSLATE_NOOP("Translate", "%1 successfully installed")), {title});
}
QString Translate::appUpdateInstallationSuccessful(const QString& title) const {
    return fill(text(QT_TRANSLATE_NOOP("Translate", "%1 successfully scheduled for installation")), {title});
}
QString Translate::appUninstallationSuccessful(const QString& title) const {
    return fill(text(QT_TRANSLATE_NOOP("Translate", "%1 successfully uninstalled")), {title});
}
QString Translate::appInstallationFailedWithError(const QString& title, const QString& reason) const {
    return fill(text(QT_TRANSLATE_NOOP(
                    "Translate",
                    "Installation of %1 failed: %2. Please try again later or contact your Administrator")),
                {title, reason});
}
QString Translate::appUninstallationFailedWithError(const QString& title, const QString& reason) const {
    return fill(text(QT_TRANSLATE_NOOP(
                    "Translate",
                    "Uninstallation of %1 failed: %2. Please try again later or contact your Administrator")),
                {title, reason});
}
QString Translate::appInstallationFailed(const QString& title) const {
    return fill(
        text(QT_TRANSLATE_NOOP(
            "Translate", "Installation of %1 failed. Please try again later or contact your Administrator")),
        {title});
}
QString Translate::appUninstallationFailed(const QString& title) const {
    return fill(text(QT_TRANSLATE_NOOP(
                    "Translate",
                    "Uninstallation of %1 failed. Please try again later or contact your Administrator")),
                {title});
}
QString Translate::uninstallConfirmationTitle(const QString& title) const {
    return fill(text(QT_TRANSLATE_NOOP("Translate", "Uninstall %1")), {title});
}
QString Translate::uninstallConfirmationQuestion(const QString& title) const {
    return fill(text(QT_TRANSLATE_NOOP("Translate", "Are you sure you want to uninstall %1?")), {title});
}
// The percent sign keeps its (non-breaking) space to the number; French wants a narrow one.
QString Translate::progressPercent(int percent) const {
    return fill(text(QT_TRANSLATE_NOOP("Translate", "%1\u00a0%")), {QString::number(percent)});
}
QString Translate::requestedWithProgress(int percent) const {
    return fill(text(QT_TRANSLATE_NOOP("Translate", "Requested \u00b7 %1\u00a0%")), {QString::number(percent)});
}
QString Translate::uninstallingWithProgress(int percent) const {
    return fill(text(QT_TRANSLATE_NOOP("Translate", "Uninstalling \u00b7 %1\u00a0%")), {QString::number(percent)});
}
QString Translate::installationProgress() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Installation progress"));
}
QString Translate::uninstallationProgress() const {
    return text(QT_TRANSLATE_NOOP("Translate", "Uninstallation progress"));
}
// Two sources instead of plural forms: the count is never 0, and all three languages say one
// thing for 1 and another for more.
QString Translate::installationsRunning(int count) const {
    if (count == 1)
        return text(QT_TRANSLATE_NOOP("Translate", "1 installation running"));
    return fill(text(QT_TRANSLATE_NOOP("Translate", "%1 installations running")), {QString::number(count)});
}
QString Translate::updatesAvailable(int count) const {
    if (count == 1)
        return text(QT_TRANSLATE_NOOP("Translate", "1 update available"));
    return fill(text(QT_TRANSLATE_NOOP("Translate", "%1 updates available")), {QString::number(count)});
}
QString Translate::installationFailedFor(const QString& title) const {
    return fill(text(QT_TRANSLATE_NOOP("Translate", "Installation failed: %1")), {title});
}
QString Translate::couldNotLaunch(const QString& address) const {
    return fill(text(QT_TRANSLATE_NOOP("Translate", "Could not launch %1")), {address});
}
QString Translate::appVersion(const QString& version) const {
    return fill(text(QT_TRANSLATE_NOOP("Translate", "App Version: %1")), {version});
}
QString Translate::buildNumber(const QString& build) const {
    return fill(text(QT_TRANSLATE_NOOP("Translate", "Build Number: %1")), {build});
}

CatalogueTranslate::CatalogueTranslate(QString localeName) : m_localeName(std::move(localeName)) {
    const QString file = QStringLiteral(":/i18n/kiosk_%1.qm").arg(m_localeName);
    if (!m_catalogue.load(file))
        getPrefixLogger(QStringLiteral("[l10n] ")).e(QStringLiteral("Cannot load %1").arg(file));
}

QString CatalogueTranslate::text(const char* source) const {
    const QString translated = m_catalogue.translate("Translate", source);
    return translated.isEmpty() ? QString::fromUtf8(source) : translated;
}

namespace {

QString currentLanguageCode(QStringView code) {
    const QString lower = code.toString().toLower();
    const QLocale::Language language = QLocale::codeToLanguage(lower);
    if (language == QLocale::AnyLanguage || language == QLocale::C)
        return lower;
    return QLocale::languageToCode(language);
}

bool isScriptCode(QStringView subtag) {
    return subtag.size() == 4 && std::ranges::all_of(subtag, [](QChar c) { return c.isLetter(); });
}

bool isCountryCode(QStringView subtag) {
    const auto all = [&](auto predicate) { return std::ranges::all_of(subtag, predicate); };
    return (subtag.size() == 2 && all([](QChar c) { return c.isLetter(); })) ||
           (subtag.size() == 3 && all([](QChar c) { return c.isDigit(); }));
}

} // namespace

LocaleTag::LocaleTag(QStringView languageCode, QStringView scriptCode, QStringView countryCode)
    : m_languageCode(currentLanguageCode(languageCode)),
      m_scriptCode(scriptCode.left(1).toString().toUpper() + scriptCode.mid(1).toString().toLower()),
      m_countryCode(countryCode.toString().toUpper()) {}

LocaleTag LocaleTag::fromName(QStringView name) {
    // POSIX names may end in a codeset and a modifier: "de_AT.UTF-8@euro".
    for (QChar end : {u'.', u'@'}) {
        if (const qsizetype at = name.indexOf(end); at >= 0)
            name.truncate(at);
    }
    const QStringList subtags = name.toString().replace(u'_', u'-').split(u'-');
    QStringView script;
    QStringView country;
    qsizetype next = 1;
    if (next < subtags.size() && isScriptCode(subtags[next]))
        script = subtags[next++];
    if (next < subtags.size() && isCountryCode(subtags[next]))
        country = subtags[next];
    return LocaleTag(subtags.first(), script, country);
}

QString LocaleTag::name() const {
    QStringList subtags{m_languageCode};
    for (const QString& subtag : {m_scriptCode, m_countryCode}) {
        if (!subtag.isEmpty())
            subtags << subtag;
    }
    return subtags.join(u'-');
}

std::optional<LocaleTag> systemLocale() {
    const QLocale system = QLocale::system();
    if (system.language() == QLocale::C)
        return std::nullopt;
    const QStringList preferred = system.uiLanguages();
    return LocaleTag::fromName(preferred.isEmpty() ? system.name() : preferred.first());
}

const QList<LocaleTag>& supportedLocales() {
    static const QList<LocaleTag> locales{LocaleTag(u"de"), LocaleTag(u"en"), LocaleTag(u"fr")};
    return locales;
}

bool isSupportedLocale(const LocaleTag& locale) {
    return std::ranges::any_of(supportedLocales(), [&](const LocaleTag& supported) {
        return supported.languageCode() == locale.languageCode();
    });
}

LocaleTag resolveLocale(const std::optional<LocaleTag>& preferred, const QList<LocaleTag>& supported) {
    const LocaleTag english(u"en");
    if (!preferred)
        return english;
    const auto match = std::ranges::find_if(
        supported, [&](const LocaleTag& locale) { return locale.name() == preferred->languageCode(); });
    if (match == supported.end())
        return english;
    if (preferred->scriptCode().isEmpty())
        return *match;
    return LocaleTag(preferred->languageCode(), preferred->scriptCode());
}

namespace {

struct TextSets {
    TranslateEn english;
    TranslateDe german;
    TranslateFr french;
};

TextSets& textSets() {
    static TextSets sets;
    return sets;
}

CatalogueTranslate* catalogueTextSet(const LocaleTag& locale) {
    if (locale.languageCode() == u"de")
        return &textSets().german;
    if (locale.languageCode() == u"fr")
        return &textSets().french;
    return nullptr;
}

// What the last choice of locale put in place.
struct CurrentLocale {
    const Translate* textSet = &textSets().english;
    QList<QTranslator*> installed;
    std::vector<std::unique_ptr<QTranslator>> qtCatalogues;
};

CurrentLocale& current() {
    static CurrentLocale state;
    return state;
}

// Qt's own texts of the built-in controls and dialogs.
constexpr const char* kQtCatalogues[] = {"qtbase", "qtdeclarative"};

} // namespace

const Translate& lookupTranslate(const LocaleTag& locale) {
    if (const CatalogueTranslate* textSet = catalogueTextSet(locale))
        return *textSet;
    return textSets().english;
}

LocaleTag setCurrentLocale(const std::optional<LocaleTag>& preferred) {
    const LocaleTag locale = resolveLocale(preferred, supportedLocales());
    CurrentLocale& state = current();
    for (QTranslator* translator : std::as_const(state.installed))
        QCoreApplication::removeTranslator(translator);
    state.installed.clear();
    state.qtCatalogues.clear();
    state.textSet = &lookupTranslate(locale);

    // English is the source language of our texts and of Qt's: nothing to install.
    CatalogueTranslate* textSet = catalogueTextSet(locale);
    if (!textSet)
        return locale;
    state.installed << &textSet->catalogue();
    const QString directory = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* module : kQtCatalogues) {
        auto catalogue = std::make_unique<QTranslator>();
        const QString file = QStringLiteral("%1_%2").arg(QLatin1StringView(module), locale.languageCode());
        if (!catalogue->load(file, directory)) {
            getPrefixLogger(QStringLiteral("[l10n] "))
                .w(QStringLiteral("Qt's catalogue %1 is missing in %2").arg(file, directory));
            continue;
        }
        state.installed << catalogue.get();
        state.qtCatalogues.push_back(std::move(catalogue));
    }
    for (QTranslator* translator : std::as_const(state.installed))
        QCoreApplication::installTranslator(translator);
    return locale;
}

const Translate& translate() {
    return *current().textSet;
}

} // namespace kiosk
