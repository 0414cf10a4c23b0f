/*
 * Sorts statuses into failure groups by searching the header's constant arrays, gives each status
 * its log name and turns a progress fraction into a percent, keeping no state of its own.
 */
#include "fileset_status.h"

#include <algorithm>
#include <cmath>

namespace kiosk {

bool isInstallErrorStatus(FilesetStatus status) {
    return std::ranges::find(installErrorStatuses, status) != installErrorStatuses.end();
}

// Also true for uninstallationError and timeout, for which isInstallErrorStatus is false.
bool isErrorStatus(FilesetStatus status) {
    return std::ranges::find(allErrorStatuses, status) != allErrorStatuses.end();
}

// Rounds first and clamps after, so 0.125 gives 13, while 0.999 rounds to 100 and is held at 99. A
// negative progress gives 0. The argument must be a finite number, as lround has no defined result
// for NaN.
int progressPercent(double progress) {
    return std::clamp(int(std::lround(progress * 100)), 0, 99);
}

QString toString(FilesetStatus status) {
    const auto name = [status] {
        switch (status) {
        case FilesetStatus::uninitialized:
            return "uninitialized";
        case FilesetStatus::installed:
            return "installed";
        case FilesetStatus::notInstalled:
            return "notInstalled";
        case FilesetStatus::pendingInstallation:
            return "pendingInstallation";
        case FilesetStatus::pendingUninstallation:
            return "pendingUninstallation";
        case FilesetStatus::installationRequestSent:
            return "installationRequestSent";
        case FilesetStatus::uninstallationRequestSent:
            return "uninstallationRequestSent";
        case FilesetStatus::installationError:
            return "installationError";
        case FilesetStatus::uninstallationError:
            return "uninstallationError";
        case FilesetStatus::timeout:
            return "timeout";
        case FilesetStatus::appStoreFatalError:
            return "appStoreFatalError";
        case FilesetStatus::appStoreNotEnoughLicenses:
            return "appStoreNotEnoughLicenses";
        case FilesetStatus::appStoreNoVppToken:
            return "appStoreNoVppToken";
        case FilesetStatus::appStoreAssetNotDeviceAssignable:
            return "appStoreAssetNotDeviceAssignable";
        case FilesetStatus::mdmEnrollmentMissing:
            return "mdmEnrollmentMissing";
        case FilesetStatus::invalid:
            return "invalid";
        case FilesetStatus::appStoreNoVppUser:
            return "appStoreNoVppUser";
        case FilesetStatus::appStoreVppUserNotAssociated:
            return "appStoreVppUserNotAssociated";
        case FilesetStatus::appStoreVppUserIsRetired:
            return "appStoreVppUserIsRetired";
        }
        // Tells the compiler that the switch handles every value, so reaching this point is
        // undefined behaviour. A new enumerator needs its case above, and a number cast to the
        // enum must be checked before it is passed in.
        Q_UNREACHABLE();
    }();
    return QStringLiteral("FilesetStatus.") + QLatin1String(name);
}

} // namespace kiosk
