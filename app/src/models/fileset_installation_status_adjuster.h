#pragma once

// One installation-status tracker per fileset revision, alive for the whole process.
//
//   FilesetInstallationStatusAdjuster adjuster;                       // owned by the session
//   FilesetInstallationStatusModel& tracker = adjuster.installationStatus(revisionId);
//   tracker.updateStatus(status, errorMessage, progress);             // every daemon report
//   { FilesetInstallationStatusAdjuster::Batch batch(adjuster); ... }  // a report's updates, announced together
//   tracker.requestInstallation();                                    // after the request went out
//   if (tracker.shouldReport()) { ...announce...; tracker.clearReportStatus(); }
//   QObject::connect(&tracker, &FilesetInstallationStatusModel::changed, screen, ...);
//
// The tracker keeps a fileset in progress until the daemon really reports the outcome of the kiosk's
// own request, and remembers that a finished request still has to be announced. A request whose
// fileset gets no report that changes its status or progress for the stall limit ends in timeout.

#include "models/fileset_status.h"

#include <QBasicTimer>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <unordered_map>
#include <memory>
#include <optional>

namespace kiosk {

// How long a request may go without a daemon report that changes its fileset's status or progress
// before it counts as lost. Not a user setting; tests give the session a shorter one.
inline constexpr std::chrono::milliseconds defaultRequestStallLimit = std::chrono::minutes(30);

class FilesetInstallationStatusModel;
class FilesetInstallationStatusAdjuster;

// Announces the changes of all of an adjuster's trackers from one object: a listener of every
// fileset (the catalogue list) connects once, and a report that changes every status is one
// announcement, not thousands.
class FilesetStatusChanges : public QObject {
    Q_OBJECT
signals:
    // After the trackers' own changed(): one tracker, or every tracker a batch changed (see
    // FilesetInstallationStatusAdjuster::Batch), each once, in the order they changed.
    void trackersChanged(const QList<const kiosk::FilesetInstallationStatusModel*>& trackers);
};

class FilesetInstallationStatusModel : public QObject {
    Q_OBJECT
public:
    explicit FilesetInstallationStatusModel(std::chrono::milliseconds stallLimit = defaultRequestStallLimit);

    // UTC; present exactly while a request of the kiosk is outstanding.
    const std::optional<QDateTime>& requestTime() const { return m_fields.requestTime; }
    // notInstalled after an installation request, installed after a removal request.
    std::optional<FilesetStatus> statusBeforeRequest() const { return m_fields.statusBeforeRequest; }
    const std::optional<QString>& errorMessage() const { return m_fields.errorMessage; }
    FilesetStatus status() const { return m_fields.status; }
    bool shouldReport() const { return m_fields.shouldReport; }
    bool isError() const { return isErrorStatus(m_fields.status); }
    bool isInstallError() const { return isInstallErrorStatus(m_fields.status); }
    // The daemon's last progress report (0 to 1) while the fileset is in progress.
    std::optional<double> progress() const { return m_fields.progress; }
    // The progress worth showing: in progress, and strictly between 0 and 1.
    std::optional<double> shownProgress() const;
    // When the outstanding request ends in timeout unless a sign of life comes first; none while no
    // request is outstanding.
    std::optional<QDeadlineTimer> stallDeadline() const;

    void requestInstallation();
    void requestUninstallation();
    // Takes a status reported by the daemon, smoothed against the outstanding request.
    // A report that changes the fileset's status or progress counts as a sign of life of the request.
    void updateStatus(FilesetStatus newStatus, const std::optional<QString>& errorMessage,
                      std::optional<double> progress = std::nullopt);
    // Ends an outstanding request silently, as when the connection to the daemon is lost.
    void resetPendingOperation();
    void clearReportStatus();
    // How many times the fields changed: a listener that keeps the count it last announced tells by
    // it, with no look-up, whether a change came since.
    quint64 changeCount() const { return m_changeCount; }
    // The announcer of the changes of this tracker and its adjuster's others; none for a tracker
    // made on its own.
    FilesetStatusChanges* allChanges() const;

signals:
    void changed();
    // The outstanding request went the stall limit without a sign of life and ended in timeout.
    void timedOut();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    struct Fields {
        std::optional<QDateTime> requestTime;
        std::optional<FilesetStatus> statusBeforeRequest;
        std::optional<QString> errorMessage;
        FilesetStatus status = FilesetStatus::uninitialized;
        bool shouldReport = false;
        std::optional<double> progress;

        bool operator==(const Fields&) const = default;
    };
    // What the daemon said last, before smoothing: tells a sign of life from a repeated report.
    struct Report {
        FilesetStatus status;
        std::optional<double> progress;

        bool operator==(const Report&) const = default;
    };

    void request(FilesetStatus statusBeforeRequest, FilesetStatus pendingStatus);
    // Makes `fields` current, runs the stall watchdog exactly while a request is outstanding, and
    // emits changed() when the fields differ from the current ones.
    void apply(const Fields& fields);

    friend class FilesetInstallationStatusAdjuster;

    const std::chrono::milliseconds m_stallLimit;
    // The adjuster that made it; none for a tracker made on its own.
    FilesetInstallationStatusAdjuster* m_adjuster = nullptr;
    quint64 m_batchNumber = 0; // the adjuster's batch that took this tracker's change last
    Fields m_fields;
    quint64 m_changeCount = 0;
    std::optional<Report> m_lastReport;
    // One timer per outstanding request, armed at the request and at every sign of life.
    QBasicTimer m_stallTimer;
    QDeadlineTimer m_stallDeadline;
};

class FilesetInstallationStatusAdjuster {
public:
    // onTimeout is told the revision id of every request that ends in timeout.
    explicit FilesetInstallationStatusAdjuster(std::chrono::milliseconds stallLimit = defaultRequestStallLimit,
                                               std::function<void(qint64)> onTimeout = {});

    // The revision's tracker, created (uninitialized) on first use; trackers are never removed.
    FilesetInstallationStatusModel& installationStatus(qint64 filesetRevisionId);

    // While one lives, the trackers' changes are announced together when it ends (each tracker's
    // own changed() still comes at once): a daemon report updates every fileset's tracker.
    class Batch {
    public:
        explicit Batch(FilesetInstallationStatusAdjuster& adjuster);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        FilesetInstallationStatusAdjuster& m_adjuster;
    };

private:
    friend class FilesetInstallationStatusModel;

    // Announces one tracker's change now, or with its batch.
    void announce(FilesetInstallationStatusModel* tracker);

    const std::chrono::milliseconds m_stallLimit;
    std::function<void(qint64)> m_onTimeout;
    // Before the trackers, so that it outlives them.
    FilesetStatusChanges m_allChanges;
    int m_batches = 0; // batches alive
    // The trackers changed in the batch, each once: marked with the batch's number.
    QList<const FilesetInstallationStatusModel*> m_batchChanges;
    quint64 m_batchNumber = 0;
    // Found by id for every fileset of every report: a tree would walk a dozen cold nodes for each.
    std::unordered_map<qint64, std::unique_ptr<FilesetInstallationStatusModel>> m_trackers;
};

} // namespace kiosk
