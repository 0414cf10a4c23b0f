#pragma once

// The installation status of a fileset as the screens see it, and the failure groups the rules use.
//
//   if (isInstallErrorStatus(status)) ...      // one of installErrorStatuses
//   QString forLog = toString(status);         // "FilesetStatus.pendingInstallation"

#include <QString>
#include <algorithm>
#include <array>

namespace kiosk {

enum class FilesetStatus {
    uninitialized,
    installed,
    notInstalled,
    pendingInstallation,
    pendingUninstallation,
    // Shown by the actions control for its own display only; no tracker holds these two.
    installationRequestSent,
    uninstallationRequestSent,
    installationError,
    uninstallationError,
    timeout,
    appStoreFatalError,
    appStoreNotEnoughLicenses,
    appStoreNoVppToken,
    appStoreAssetNotDeviceAssignable,
    mdmEnrollmentMissing,
    invalid,
    appStoreNoVppUser,
    appStoreVppUserNotAssociated,
    appStoreVppUserIsRetired,
};

inline constexpr std::array installErrorStatuses{
    FilesetStatus::invalid,
    FilesetStatus::mdmEnrollmentMissing,
    FilesetStatus::appStoreAssetNotDeviceAssignable,
    FilesetStatus::appStoreNoVppToken,
    FilesetStatus::appStoreNotEnoughLicenses,
    FilesetStatus::appStoreFatalError,
    FilesetStatus::appStoreNoVppUser,
    FilesetStatus::appStoreVppUserNotAssociated,
    FilesetStatus::appStoreVppUserIsRetired,
    FilesetStatus::installationError,
};

// installErrorStatuses followed by the failures no daemon status maps to.
inline constexpr auto allErrorStatuses = [] {
    std::array<FilesetStatus, installErrorStatuses.size() + 2> all{};
    std::ranges::copy(installErrorStatuses, all.begin());
    all[installErrorStatuses.size()] = FilesetStatus::uninstallationError;
    all[installErrorStatuses.size() + 1] = FilesetStatus::timeout;
    return all;
}();

bool isInstallErrorStatus(FilesetStatus status);
bool isErrorStatus(FilesetStatus status);

QString toString(FilesetStatus status);

// The whole percent shown for a daemon progress between 0 and 1: rounded, and never 100 while the
// request still runs.
int progressPercent(double progress);

} // namespace kiosk
