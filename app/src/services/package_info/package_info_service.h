#pragma once

// The app's version and the source revision it was built from, for the information screen.

#include <QCoro/QCoroTask>
#include <QString>

namespace kiosk {

struct VersionInfo {
    QString version;        // the project version, e.g. "2.0.0"
    QString sourceRevision; // eight hexadecimal digits

    bool operator==(const VersionInfo&) const = default;
};

class PackageInfoService {
public:
    virtual ~PackageInfoService() = default;
    virtual QCoro::Task<VersionInfo> getVersionInfo() = 0;
};

// The values fixed when this build was configured.
class BuildPackageInfoService : public PackageInfoService {
public:
    QCoro::Task<VersionInfo> getVersionInfo() override;
};

} // namespace kiosk
