/*
 * Answers with two strings compiled in as macros, so the task completes without waiting on
 * anything.
 */
#include "services/package_info/package_info_service.h"

#include "source_revision.h"

namespace kiosk {

QCoro::Task<VersionInfo> BuildPackageInfoService::getVersionInfo() {
    co_return VersionInfo{.version = QStringLiteral(KIOSK_VERSION),
                          .sourceRevision = QStringLiteral(KIOSK_SOURCE_REVISION)};
}

} // namespace kiosk
