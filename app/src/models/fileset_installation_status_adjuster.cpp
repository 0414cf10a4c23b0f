#include "fileset_installation_status_adjuster.h"

#include <QTimerEvent>
#include <utility>

namespace kiosk {

namespace {

bool isPending(FilesetStatus status) {
    return status == FilesetStatus::pendingInstallation || status == FilesetStatus::pendingUninstallation;
}

} // namespace

FilesetInstallationStatusModel::FilesetInstallationStatusModel(std::chrono::milliseconds stallLimit)
    : m_stallLimit(stallLimit) {}

FilesetStatusChanges* FilesetInstallationStatusModel::allChanges() const {
    return m_adjuster ? &m_adjuster->m_allChanges : nullptr;
}

std::optional<double> FilesetInstallationStatusModel::shownProgress() const {
    if (!isPending(m_fields.status) || !m_fields.progress || *m_fields.progress <= 0 || *m_fields.progress >= 1)
        return std::nullopt;
    return m_fields.progress;
}

std::optional<QDeadlineTimer> FilesetInstallationStatusModel::stallDeadline() const {
    if (!m_stallTimer.isActive())
        return std::nullopt;
    return m_stallDeadline;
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
    fields.progress.reset(); // a progress from before the request says nothing about it
    m_stallTimer.stop();     // every request gets the whole stall limit
    apply(fields);
}

void FilesetInstallationStatusModel::updateStatus(FilesetStatus newStatus,
                                                  const std::optional<QString>& errorMessage,
                                                  std::optional<double> progress) {
    const Report report{newStatus, progress};
    const bool signOfLife = m_lastReport != report;
    m_lastReport = report;
    if (signOfLife && m_stallTimer.isActive())
        m_stallTimer.stop(); // apply() arms it again while the request stays outstanding

    Fields fields = m_fields;
    if (fields.status == FilesetStatus::uninitialized) {
        // The first report after start is taken as it is and never announced.
        fields.status = newStatus;
        fields.errorMessage = errorMessage;
        fields.progress = isPending(newStatus) ? progress : std::nullopt;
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

    if (adjusted == fields.status) {
        // The status stands; only the progress of a fileset in progress moves.
        fields.progress = isPending(adjusted) ? progress : std::nullopt;
        apply(fields);
        return;
    }
    // After a timeout the daemon repeating what it said before is no news; anything new it says is
    // taken, so a late outcome of the timed-out request still reaches the user.
    if ((isPending(adjusted) && !requestOutstanding) || (fields.status == FilesetStatus::timeout && !signOfLife))
        return;

    // A timed-out request is announced by its outcome as if it had still been pending.
    const FilesetStatus before = fields.status != FilesetStatus::timeout ? fields.status
                                 : removalRequested                    ? FilesetStatus::pendingUninstallation
                                                                       : FilesetStatus::pendingInstallation;
    if (adjusted == FilesetStatus::installed || adjusted == FilesetStatus::notInstalled) {
        fields.errorMessage.reset();
        fields.shouldReport = before == (adjusted == FilesetStatus::installed ? FilesetStatus::pendingInstallation
                                                                              : FilesetStatus::pendingUninstallation);
        fields.requestTime.reset();
    } else if (isErrorStatus(adjusted)) {
        fields.errorMessage = errorMessage;
        fields.shouldReport = isPending(before);
        fields.requestTime.reset();
    }
    fields.status = adjusted;
    fields.progress = isPending(adjusted) ? progress : std::nullopt;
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
    fields.progress.reset();
    apply(fields);
}

void FilesetInstallationStatusModel::clearReportStatus() {
    Fields fields = m_fields;
    fields.shouldReport = false;
    apply(fields);
}

void FilesetInstallationStatusModel::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_stallTimer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    m_stallTimer.stop();
    if (!m_fields.requestTime)
        return;
    Fields fields = m_fields;
    fields.status = FilesetStatus::timeout;
    fields.errorMessage.reset();
    fields.progress.reset();
    fields.shouldReport = true;
    fields.requestTime.reset();
    apply(fields);
    emit timedOut();
}

void FilesetInstallationStatusModel::apply(const Fields& fields) {
    // Armed exactly while a request is outstanding: no timer runs for a settled fileset. Precise,
    // because a coarse timer may fire up to 5 % early and cut the limit short.
    if (!fields.requestTime)
        m_stallTimer.stop();
    else if (!m_stallTimer.isActive()) {
        m_stallTimer.start(int(m_stallLimit.count()), Qt::PreciseTimer, this);
        m_stallDeadline = QDeadlineTimer(m_stallLimit, Qt::PreciseTimer);
    }
    if (fields == m_fields)
        return;
    m_fields = fields;
    ++m_changeCount;
    emit changed();
    if (m_adjuster)
        m_adjuster->announce(this);
}

FilesetInstallationStatusAdjuster::FilesetInstallationStatusAdjuster(std::chrono::milliseconds stallLimit,
                                                                     std::function<void(qint64)> onTimeout)
    : m_stallLimit(stallLimit), m_onTimeout(std::move(onTimeout)) {}

FilesetInstallationStatusModel&
FilesetInstallationStatusAdjuster::installationStatus(qint64 filesetRevisionId) {
    auto& tracker = m_trackers[filesetRevisionId];
    if (!tracker) {
        tracker = std::make_unique<FilesetInstallationStatusModel>(m_stallLimit);
        tracker->m_adjuster = this;
        if (m_onTimeout)
            QObject::connect(tracker.get(), &FilesetInstallationStatusModel::timedOut, tracker.get(),
                             [this, filesetRevisionId] { m_onTimeout(filesetRevisionId); });
    }
    return *tracker;
}

void FilesetInstallationStatusAdjuster::announce(FilesetInstallationStatusModel* tracker) {
    if (m_batches == 0) {
        emit m_allChanges.trackersChanged({tracker});
        return;
    }
    if (tracker->m_batchNumber == m_batchNumber)
        return;
    tracker->m_batchNumber = m_batchNumber;
    m_batchChanges.append(tracker);
}

FilesetInstallationStatusAdjuster::Batch::Batch(FilesetInstallationStatusAdjuster& adjuster) : m_adjuster(adjuster) {
    if (m_adjuster.m_batches++ == 0)
        ++m_adjuster.m_batchNumber;
}

FilesetInstallationStatusAdjuster::Batch::~Batch() {
    if (--m_adjuster.m_batches > 0 || m_adjuster.m_batchChanges.isEmpty())
        return;
    // A listener may start a batch of its own.
    const QList<const FilesetInstallationStatusModel*> changed = std::exchange(m_adjuster.m_batchChanges, {});
    emit m_adjuster.m_allChanges.trackersChanged(changed);
}

} // namespace kiosk
