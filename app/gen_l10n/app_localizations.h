#pragma once

// The user-visible texts of the current locale.
//
//   const Translate& texts = translate();
//   label->setText(texts.allTypes());                        // "All Types"
//   snackBar(texts.appInstallationSuccessful(title));         // "<title> successfully installed"
//
// Every text is a member: plain texts return the text, parameterised texts take their values.
// English goes through QCoreApplication::translate in the context "Translate", so Qt Linguist can
// extract the texts and a loaded translator supplies the other languages.

#include <QString>

namespace kiosk {

class Translate {
public:
    virtual ~Translate() = default;

    // Canonical name of the text set's locale, e.g. "en".
    virtual QString localeName() const = 0;

    // Search and filters
    virtual QString search() const = 0;
    virtual QString allStatuses() const = 0;
    virtual QString installed() const = 0;
    virtual QString notInstalled() const = 0;
    virtual QString allTypes() const = 0;
    virtual QString updates() const = 0;
    virtual QString apps() const = 0;
    virtual QString books() const = 0;
    virtual QString profiles() const = 0;

    // Installation problems
    virtual QString filesetHasUninstallableDependency() const = 0;
    virtual QString dependentFilesetStillInstalled() const = 0;
    virtual QString installationFailed() const = 0;
    virtual QString installationTimeoutExpired() const = 0;
    virtual QString appStoreFatalError() const = 0;
    virtual QString appStoreNotEnoughLicenses() const = 0;
    virtual QString appStoreNoVppToken() const = 0;
    virtual QString appStoreAssetNotDeviceAssignable() const = 0;
    virtual QString mdmEnrollmentMissing() const = 0;
    virtual QString unknownError() const = 0;
    virtual QString appStoreNoVppUser() const = 0;
    virtual QString appStoreVppUserNotAssociated() const = 0;
    virtual QString appStoreVppUserIsRetired() const = 0;

    // Announcements of finished requests
    virtual QString appInstallationSuccessful(const QString& title) const = 0;
    virtual QString appUpdateInstallationSuccessful(const QString& title) const = 0;
    virtual QString appUninstallationSuccessful(const QString& title) const = 0;
    virtual QString appInstallationFailedWithError(const QString& title, const QString& reason) const = 0;
    virtual QString appUninstallationFailedWithError(const QString& title, const QString& reason) const = 0;
};

class TranslateEn : public Translate {
public:
    QString localeName() const override { return QStringLiteral("en"); }

    QString search() const override;
    QString allStatuses() const override;
    QString installed() const override;
    QString notInstalled() const override;
    QString allTypes() const override;
    QString updates() const override;
    QString apps() const override;
    QString books() const override;
    QString profiles() const override;

    QString filesetHasUninstallableDependency() const override;
    QString dependentFilesetStillInstalled() const override;
    QString installationFailed() const override;
    QString installationTimeoutExpired() const override;
    QString appStoreFatalError() const override;
    QString appStoreNotEnoughLicenses() const override;
    QString appStoreNoVppToken() const override;
    QString appStoreAssetNotDeviceAssignable() const override;
    QString mdmEnrollmentMissing() const override;
    QString unknownError() const override;
    QString appStoreNoVppUser() const override;
    QString appStoreVppUserNotAssociated() const override;
    QString appStoreVppUserIsRetired() const override;

    QString appInstallationSuccessful(const QString& title) const override;
    QString appUpdateInstallationSuccessful(const QString& title) const override;
    QString appUninstallationSuccessful(const QString& title) const override;
    QString appInstallationFailedWithError(const QString& title, const QString& reason) const override;
    QString appUninstallationFailedWithError(const QString& title, const QString& reason) const override;
};

// The text set of the current locale; English until a locale is chosen.
const Translate& translate();

} // namespace kiosk
