#include "fileset_installation_status_adjuster.h"

namespace kiosk {

namespace {

bool isPending(FilesetStatus status) {
    return status == FilesetStatus::pendingInstallation || status == FilesetStatus::pendingUninstallation;
}

} // namespace

FilesetStatus filesetStatusFromWire(KioskFilesetStatus wireStatus) {
    switch (wireStatus) {
    case KioskFilesetStatus::notInstalled:
    case KioskFilesetStatus::appStoreLicenseAssociated:
        return FilesetStatus::notInstalled;
    case KioskFilesetStatus::waitingForInstallation:
    case KioskFilesetStatus::downloading:
    case KioskFilesetStatus::installing:
    case KioskFilesetStatus::reinstall:
    case KioskFilesetStatus::appStoreNoLicenseNeeded:
    case KioskFilesetStatus::appStoreInstalling:
    case KioskFilesetStatus::waitingForDownload:
    case KioskFilesetStatus::mdmOsUpdatePreparing:
        return FilesetStatus::pendingInstallation;
    case KioskFilesetStatus::installed:
    case KioskFilesetStatus::appStoreInstalled:
        return FilesetStatus::installed;
    case KioskFilesetStatus::uninstalling:
        return FilesetStatus::pendingUninstallation;
    case KioskFilesetStatus::installFailed:
        return FilesetStatus::installationError;
    case KioskFilesetStatus::appStoreVppUserNotAssociated:
        return FilesetStatus::appStoreVppUserNotAssociated;
    case KioskFilesetStatus::appStoreFatalError:
        return FilesetStatus::appStoreFatalError;
    case KioskFilesetStatus::appStoreNotEnoughLicenses:
        return FilesetStatus::appStoreNotEnoughLicenses;
    case KioskFilesetStatus::appStoreNoVppUser:
        return FilesetStatus::appStoreNoVppUser;
    case KioskFilesetStatus::appStoreVppUserRetired:
        return FilesetStatus::appStoreVppUserIsRetired;
    case KioskFilesetStatus::appStoreNoVppToken:
        return FilesetStatus::appStoreNoVppToken;
    case KioskFilesetStatus::appStoreAssetNotDeviceAssignable:
        return FilesetStatus::appStoreAssetNotDeviceAssignable;
    case KioskFilesetStatus::mdmEnrollmentMissing:
        return FilesetStatus::mdmEnrollmentMissing;
    case KioskFilesetStatus::invalid:
        return FilesetStatus::invalid;
    }
    // Not a value of the enum: treated like a wire text the map does not know.
    return FilesetStatus::notInstalled;
}

void FilesetInstallationStatusModel::requestInstallation() {
    request(FilesetStatus::notInstalled, FilesetStatus::pendingInstallation);
}

void FilesetInstallationStatusModel::requestUninstallation() {
    request(FilesetStatus::installed, FilesetStatus::pendingUninstallation);
}

void FilesetInstallationStatusModel::request(FilesetStatus statusBeforeRequest, FilesetStatus pendingStatus) {
    Fields fields = m_fields;
    fields.requestTime = QDateTime::currentDateTimeUtc();
    fields.statusBeforeRequest = statusBeforeRequest;
    fields.status = pendingStatus;
    fields.errorMessage.reset();
    apply(fields);
}

void FilesetInstallationStatusModel::updateStatus(FilesetStatus newStatus,
                                                  const std::optional<QString>& errorMessage) {
    Fields fields = m_fields;
    if (fields.status == FilesetStatus::uninitialized) {
        // The first report after start is taken as it is and never announced.
        fields.status = newStatus;
        fields.errorMessage = errorMessage;
        apply(fields);
        return;
    }

    const bool requestOutstanding = fields.requestTime.has_value();
    const bool removalRequested = fields.statusBeforeRequest == FilesetStatus::installed;
    FilesetStatus adjusted = newStatus;
    if (newStatus == FilesetStatus::pendingInstallation ||
        (newStatus == FilesetStatus::notInstalled && requestOutstanding && !removalRequested))
        adjusted = FilesetStatus::pendingInstallation;
    else if (newStatus == FilesetStatus::pendingUninstallation ||
             (newStatus == FilesetStatus::installed && requestOutstanding && removalRequested))
        adjusted = FilesetStatus::pendingUninstallation;

    if (adjusted == fields.status || (isPending(adjusted) && !requestOutstanding) ||
        (fields.status == FilesetStatus::timeout && !requestOutstanding))
        return;

    const bool wasPending = isPending(fields.status);
    if (adjusted == FilesetStatus::installed || adjusted == FilesetStatus::notInstalled) {
        fields.errorMessage.reset();
        fields.shouldReport =
            fields.status == (adjusted == FilesetStatus::installed ? FilesetStatus::pendingInstallation
                                                                   : FilesetStatus::pendingUninstallation);
        fields.requestTime.reset();
    } else if (isErrorStatus(adjusted)) {
        fields.errorMessage = errorMessage;
        fields.shouldReport = wasPending;
        fields.requestTime.reset();
    }
    fields.status = adjusted;
    apply(fields);
}

void FilesetInstallationStatusModel::resetPendingOperation() {
    // A pending status that came from the daemon's first report has no status to go back to; it
    // stays as the daemon last reported it, so the next decisive report is still announced.
    if (!isPending(m_fields.status) || !m_fields.statusBeforeRequest)
        return;
    Fields fields = m_fields;
    fields.status = *fields.statusBeforeRequest;
    fields.requestTime.reset();
    apply(fields);
}

void FilesetInstallationStatusModel::clearReportStatus() {
    Fields fields = m_fields;
    fields.shouldReport = false;
    apply(fields);
}

void FilesetInstallationStatusModel::apply(const Fields& fields) {
    if (fields == m_fields)
        return;
    m_fields = fields;
    emit changed();
}

FilesetInstallationStatusModel&
FilesetInstallationStatusAdjuster::installationStatus(qint64 filesetRevisionId) {
    auto& tracker = m_trackers[filesetRevisionId];
    if (!tracker)
        tracker = std::make_unique<FilesetInstallationStatusModel>();
    return *tracker;
}

} // namespace kiosk
