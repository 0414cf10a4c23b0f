#pragma once

// One installation-status tracker per fileset revision, alive for the whole process.
//
//   FilesetInstallationStatusAdjuster adjuster;                       // owned by the session
//   FilesetInstallationStatusModel& tracker = adjuster.installationStatus(revisionId);
//   tracker.updateStatus(filesetStatusFromWire(wireStatus), errorMessage); // every daemon report
//   tracker.requestInstallation();                                    // after the request went out
//   if (tracker.shouldReport()) { ...announce...; tracker.clearReportStatus(); }
//   QObject::connect(&tracker, &FilesetInstallationStatusModel::changed, screen, ...);
//
// The tracker keeps a fileset in progress until the daemon really reports the outcome of the kiosk's
// own request, and remembers that a finished request still has to be announced.

#include "api/desktop/orbid_protocol_types.h"
#include "models/fileset_status.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <map>
#include <memory>
#include <optional>

namespace kiosk {

FilesetStatus filesetStatusFromWire(KioskFilesetStatus wireStatus);

class FilesetInstallationStatusModel : public QObject {
    Q_OBJECT
public:
    // UTC; present exactly while a request of the kiosk is outstanding.
    const std::optional<QDateTime>& requestTime() const { return m_fields.requestTime; }
    // notInstalled after an installation request, installed after a removal request.
    std::optional<FilesetStatus> statusBeforeRequest() const { return m_fields.statusBeforeRequest; }
    const std::optional<QString>& errorMessage() const { return m_fields.errorMessage; }
    FilesetStatus status() const { return m_fields.status; }
    bool shouldReport() const { return m_fields.shouldReport; }
    bool isError() const { return isErrorStatus(m_fields.status); }
    bool isInstallError() const { return isInstallErrorStatus(m_fields.status); }

    void requestInstallation();
    void requestUninstallation();
    // Takes a status reported by the daemon, smoothed against the outstanding request.
    void updateStatus(FilesetStatus newStatus, const std::optional<QString>& errorMessage);
    // Ends an outstanding request silently, as when the connection to the daemon is lost.
    void resetPendingOperation();
    void clearReportStatus();

signals:
    void changed();

private:
    struct Fields {
        std::optional<QDateTime> requestTime;
        std::optional<FilesetStatus> statusBeforeRequest;
        std::optional<QString> errorMessage;
        FilesetStatus status = FilesetStatus::uninitialized;
        bool shouldReport = false;

        bool operator==(const Fields&) const = default;
    };

    void request(FilesetStatus statusBeforeRequest, FilesetStatus pendingStatus);
    // Makes `fields` current and emits changed() when they differ from the current ones.
    void apply(const Fields& fields);

    Fields m_fields;
};

class FilesetInstallationStatusAdjuster {
public:
    // The revision's tracker, created (uninitialized) on first use; trackers are never removed.
    FilesetInstallationStatusModel& installationStatus(qint64 filesetRevisionId);

private:
    std::map<qint64, std::unique_ptr<FilesetInstallationStatusModel>> m_trackers;
};

} // namespace kiosk
