#include "fileset_status_report.h"

namespace kiosk {

std::optional<QString> getInstallationErrorMessage(FilesetStatus status,
                                                   std::optional<FilesetInstallability> installability,
                                                   std::optional<FilesetInstallability> uninstallability,
                                                   const Translate& texts) {
    if (installability == FilesetInstallability::dependencyIsNotInstallable)
        return texts.filesetHasUninstallableDependency();
    if (uninstallability == FilesetInstallability::dependentIsInstalled)
        return texts.dependentFilesetStillInstalled();
    switch (status) {
    case FilesetStatus::installationError:
        return texts.installationFailed();
    case FilesetStatus::timeout:
        return texts.installationTimeoutExpired();
    case FilesetStatus::appStoreFatalError:
        return texts.appStoreFatalError();
    case FilesetStatus::appStoreNotEnoughLicenses:
        return texts.appStoreNotEnoughLicenses();
    case FilesetStatus::appStoreNoVppToken:
        return texts.appStoreNoVppToken();
    case FilesetStatus::appStoreAssetNotDeviceAssignable:
        return texts.appStoreAssetNotDeviceAssignable();
    case FilesetStatus::mdmEnrollmentMissing:
        return texts.mdmEnrollmentMissing();
    case FilesetStatus::invalid:
        return texts.unknownError();
    case FilesetStatus::appStoreNoVppUser:
        return texts.appStoreNoVppUser();
    case FilesetStatus::appStoreVppUserNotAssociated:
        return texts.appStoreVppUserNotAssociated();
    case FilesetStatus::appStoreVppUserIsRetired:
        return texts.appStoreVppUserIsRetired();
    default:
        return std::nullopt;
    }
}

namespace {

FilesetStatusAnnouncement announcementOf(const FilesetModelBase& model, const Translate& texts) {
    using Kind = FilesetStatusAnnouncement::Kind;
    const FilesetInstallationStatusModel& tracker = model.statusModel();
    const bool wasRemoval = tracker.statusBeforeRequest() == FilesetStatus::installed;
    const QString& title = model.title();

    if (!tracker.isError()) {
        if (wasRemoval)
            return {Kind::successMessage, texts.appUninstallationSuccessful(title)};
        if (model.type() == FilesetType::update)
            return {Kind::successMessage, texts.appUpdateInstallationSuccessful(title)};
        return {Kind::successMessage, texts.appInstallationSuccessful(title)};
    }

    switch (tracker.status()) {
    case FilesetStatus::installationError:
    case FilesetStatus::uninstallationError:
    case FilesetStatus::timeout: {
        const QString reason = tracker.status() == FilesetStatus::timeout
                                   ? texts.installationTimeoutExpired()
                                   : tracker.errorMessage().value_or(QString());
        return {Kind::errorMessage, wasRemoval ? texts.appUninstallationFailedWithError(title, reason)
                                               : texts.appInstallationFailedWithError(title, reason)};
    }
    case FilesetStatus::appStoreNoVppUser:
    case FilesetStatus::appStoreVppUserNotAssociated:
    case FilesetStatus::appStoreVppUserIsRetired:
        return {Kind::licenceNeededDialog, {}, false};
    default: // the remaining failures: the store and enrolment problems and invalid
        return {Kind::installationFailedDialog, {}, !wasRemoval};
    }
}

} // namespace

FilesetStatusAnnouncement takeFilesetStatusAnnouncement(const FilesetModelBase& model,
                                                        const Translate& texts) {
    FilesetInstallationStatusModel& tracker = model.statusModel();
    if (!tracker.shouldReport())
        return {};
    FilesetStatusAnnouncement announcement = announcementOf(model, texts);
    tracker.clearReportStatus();
    return announcement;
}

FailureDialogStack& FailureDialogStack::shared() {
    static FailureDialogStack stack;
    return stack;
}

} // namespace kiosk
