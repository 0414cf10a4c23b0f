#pragma once

// The user-visible texts of the current locale, and the choice of that locale.
//
//   setCurrentLocale(systemLocale());                       // once, by the app root
//   const Translate& texts = translate();
//   label->setText(texts.allTypes());                        // "All Types" / "Alle Typen" / "Tous les types"
//   snackBar(texts.appInstallationSuccessful(title));         // "<title> successfully installed"
//
// Every text is a member: plain texts return the text, parameterised texts take their values. The
// English text is the source text of the Qt Linguist context "Translate"; the German and French text
// sets look it up in their own compiled catalogue, so a text set speaks its language whatever
// translators the application has installed.

#include <QList>
#include <QString>
#include <QTranslator>
#include <optional>

namespace kiosk {

class Translate {
public:
    virtual ~Translate() = default;
    Translate(const Translate&) = delete;
    Translate& operator=(const Translate&) = delete;

    // Canonical name of the text set's locale: "en", "de" or "fr".
    virtual QString localeName() const = 0;

    // Home screen, sidebar and top bar
    QString allCategories() const;
    QString deviceInfo() const;
    QString items() const;

    // Search and filters
    QString search() const;
    QString allStatuses() const;
    QString installed() const;
    QString notInstalled() const;
    QString allTypes() const;
    QString updates() const;
    QString apps() const;
    QString books() const;
    QString profiles() const;

    // Fileset list and items
    QString updateAvailable() const;
    QString noDescription() const;
    QString installationRequiresRestart() const;
    QString deviceWillRestartDuringInstallation() const;
    QString noSearchResultsFound() const;
    QString noItemsMatchYourSearch() const;

    // Fileset details and actions
    QString back() const;
    QString install() const;
    QString reinstall() const;
    QString uninstall() const;
    QString goToAppStore() const;
    QString moreOptions() const;
    // Names read out by screen readers
    QString categories() const;
    QString expanded() const;
    QString collapsed() const;
    QString clearSearch() const;
    QString catalogue() const;
    QString requesting() const;
    QString requested() const;
    QString uninstalling() const;
    QString installationSuccessfullyRequested() const;
    QString uninstallationSuccessfullyRequested() const;
    QString description() const;
    QString readMore() const;
    QString readLess() const;
    QString updated() const;
    QString size() const;
    QString status() const;
    QString cancel() const;

    // Installation problems
    QString filesetHasUninstallableDependency() const;
    QString dependentFilesetStillInstalled() const;
    QString installationFailed() const;
    QString installationTimeoutExpired() const;
    QString appStoreFatalError() const;
    QString appStoreNotEnoughLicenses() const;
    QString appStoreNoVppToken() const;
    QString appStoreAssetNotDeviceAssignable() const;
    QString mdmEnrollmentMissing() const;
    QString unknownError() const;
    QString appStoreNoVppUser() const;
    QString appStoreVppUserNotAssociated() const;
    QString appStoreVppUserIsRetired() const;

    // Installation-failed and licence-needed dialogs
    QString tryAgain() const;
    QString error() const;
    QString unableToProcessLicenseFor() const;
    QString problemWhileTryingToInstall() const;
    QString organizationInviteNeeded() const;
    QString vppLicenseNeeded() const;
    QString vppUserIsRetired() const;
    QString filesetHasUninstallableDependencyContactAdmin() const;
    QString dependentFilesetStillInstalledContactAdmin() const;
    QString pleaseTryAgainOrContactAdmin() const;
    QString appStoreFatalErrorContactAdmin() const;
    QString appStoreNotEnoughLicensesContactAdmin() const;
    QString appStoreNoVppTokenContactAdmin() const;
    QString appStoreAssetNotDeviceAssignableContactAdmin() const;
    QString mdmEnrollmentMissingContactAdmin() const;
    QString unknownErrorContactAdmin() const;
    QString canBeDownloadedAfterJoining() const;
    QString askYourAdminForInvite() const;
    QString changesMayTakeTimeAfterJoining() const;

    // Information screen
    QString deviceInformation() const;
    QString serverInformation() const;
    QString name() const;
    QString address() const;
    QString clientVersion() const;
    QString platform() const;
    QString modelVersion() const;
    QString tickleInterval() const;
    QString fileCheckInterval() const;
    QString velbrookServer() const;
    QString serverConnection() const;
    QString lastSuccessfulConnection() const;
    QString enabled() const;
    QString notConnected() const;
    QString connectedUpdatesFound() const;
    QString connectedNoUpdates() const;
    QString clientIsArchived() const;
    QString companyInformation() const;
    QString noCompanyInformationAvailable() const;
    QString boostersNotConfigured() const;
    QString verifyDevice() const;
    QString verifyRequestPending() const;
    QString verifyRequestAccepted() const;
    QString verificationSentSuccessfully() const;
    QString verificationFailed() const;
    QString reportingNotice() const;
    QString privacyPolicy() const;
    QString allRightsReserved() const;

    // Locked device, connection and loading failures
    QString deviceLocked() const;
    QString deviceMissing() const;
    QString deviceIsLocked() const;
    QString deviceReportedMissing() const;
    QString selfServiceKioskNotAvailable() const;
    QString pleaseContactYourAdministrator() const;
    QString pleaseCallThisNumber() const;
    QString connectionError() const;
    QString serverConnectionFailedCheckInternet() const;
    QString clientConnectionFailed() const;
    QString failedToLoadData() const;
    QString connectionToServerFailed() const;
    QString checkInternetConnection() const;

    // User notifications
    QString close() const;

    // VPP invitations
    QString organizations() const;
    QString licensedItemsNeedRegistration() const;
    QString noPendingInvitations() const;
    QString noPendingInvitesForOrganizations() const;
    QString join() const;
    QString retired() const;

    // Announcements of finished requests
    QString appInstallationSuccessful(const QString& title) const;
    QString appUpdateInstallationSuccessful(const QString& title) const;
    QString appUninstallationSuccessful(const QString& title) const;
    QString appInstallationFailedWithError(const QString& title, const QString& reason) const;
    QString appUninstallationFailedWithError(const QString& title, const QString& reason) const;

    // Fileset actions and their confirmation
    QString appInstallationFailed(const QString& title) const;
    QString appUninstallationFailed(const QString& title) const;
    QString uninstallConfirmationTitle(const QString& title) const;
    QString uninstallConfirmationQuestion(const QString& title) const;

    // Progress of a running request (percent: a whole number from 0 to 99)
    QString progressPercent(int percent) const;
    QString requestedWithProgress(int percent) const;
    QString uninstallingWithProgress(int percent) const;
    QString installationProgress() const;
    QString uninstallationProgress() const;

    // Tray tooltip lines (count: at least 1)
    QString installationsRunning(int count) const;
    QString updatesAvailable(int count) const;
    QString installationFailedFor(const QString& title) const;

    // Links and the version lines of the information screen
    QString couldNotLaunch(const QString& address) const;
    QString appVersion(const QString& version) const;
    QString buildNumber(const QString& build) const;

    // The same in every language
    QString information() const { return QStringLiteral("Information"); }
    QString version() const { return QStringLiteral("Version"); }
    QString boosters() const { return QStringLiteral("Boosters"); }
    QString ssl() const { return QStringLiteral("SSL"); }
    QString ok() const { return QStringLiteral("OK"); }

protected:
    Translate() = default;

    // This text set's form of an English source text of the context "Translate".
    virtual QString text(const char* source) const = 0;
};

class TranslateEn final : public Translate {
public:
    QString localeName() const override { return QStringLiteral("en"); }

protected:
    QString text(const char* source) const override { return QString::fromUtf8(source); }
};

// A text set whose texts come from its compiled Qt Linguist catalogue ":/i18n/kiosk_<locale>.qm".
class CatalogueTranslate : public Translate {
public:
    QString localeName() const override { return m_localeName; }

    // The catalogue itself, which the application installs while this text set is current.
    QTranslator& catalogue() { return m_catalogue; }

protected:
    explicit CatalogueTranslate(QString localeName);
    QString text(const char* source) const override;

private:
    QString m_localeName;
    QTranslator m_catalogue;
};

class TranslateDe final : public CatalogueTranslate {
public:
    TranslateDe() : CatalogueTranslate(QStringLiteral("de")) {}
};

class TranslateFr final : public CatalogueTranslate {
public:
    TranslateFr() : CatalogueTranslate(QStringLiteral("fr")) {}
};

// A locale as the system names it: the language code, and the script and region codes only where
// the name gives them (QLocale always fills in a likely script, which would hide that difference).
class LocaleTag {
public:
    // Deprecated language codes are replaced by their current ones, as QLocale knows them ("iw" -> "he").
    explicit LocaleTag(QStringView languageCode, QStringView scriptCode = {}, QStringView countryCode = {});

    // Reads a BCP 47 or POSIX name: "de", "de-AT", "zh-Hans-CN", "de_AT.UTF-8". Variants are ignored.
    static LocaleTag fromName(QStringView name);

    const QString& languageCode() const { return m_languageCode; } // lower case
    const QString& scriptCode() const { return m_scriptCode; }     // title case ("Hans"), or empty
    const QString& countryCode() const { return m_countryCode; }   // upper case ("AT"), or empty
    // BCP 47 form: "de", "de-AT", "zh-Hans-CN".
    QString name() const;

    friend bool operator==(const LocaleTag&, const LocaleTag&) = default;

private:
    QString m_languageCode;
    QString m_scriptCode;
    QString m_countryCode;
};

// The system's preferred locale; none when the system names no language (the "C" locale).
std::optional<LocaleTag> systemLocale();

// The locales with a text set, in order: "de", "en", "fr".
const QList<LocaleTag>& supportedLocales();

bool isSupportedLocale(const LocaleTag& locale);

// The locale to use for the system's preferred one: the supported locale of its language (with the
// system's script code, where it names one), otherwise English. The region never matters.
LocaleTag resolveLocale(const std::optional<LocaleTag>& preferred, const QList<LocaleTag>& supported);

// The text set of a locale, chosen by its language code alone. Resolution never yields a language
// without a text set; should one arrive anyway, it reads English rather than nothing.
const Translate& lookupTranslate(const LocaleTag& locale);

// Makes the text set of the resolved preferred locale current and installs its catalogue and Qt's own
// catalogues for built-in controls into the application, in place of those of an earlier choice.
// Returns the resolved locale.
LocaleTag setCurrentLocale(const std::optional<LocaleTag>& preferred);

// The text set of the current locale; English until a locale is chosen.
const Translate& translate();

} // namespace kiosk
