#include "fileset_list_model.h"

#include "models/fileset_catalogue.h"
#include "models/fileset_status_report.h"
#include "models/utils/fileset_icon_store.h"
#include "models/utils/html_text.h"

#include <QUrl>
#include <algorithm>
#include <numeric>

namespace kiosk {

namespace {

template <typename T> QVariant optionalVariant(const std::optional<T>& value) {
    return value ? QVariant::fromValue(*value) : QVariant();
}

bool dependencyProblem(const FilesetModel& fileset) {
    return fileset.installability() == FilesetInstallability::dependencyIsNotInstallable ||
           fileset.uninstallability() == FilesetInstallability::dependentIsInstalled;
}

// A dependency problem outranks a failed status: a fileset with both shows "information".
// uninstallationError and timeout are not in installErrorStatuses, so on their own they give no
// badge.
QString problemBadge(const FilesetModel& fileset) {
    if (dependencyProblem(fileset))
        return QStringLiteral("information");
    if (isInstallErrorStatus(fileset.status()))
        return QStringLiteral("error");
    return {};
}

} // namespace

FilesetListModel::FilesetListModel(QObject* parent) : InPlaceListModel(parent) {}

void FilesetListModel::setFilesets(QList<FilesetModel> filesets) {
    const QSet<const QObject*> changedTrackers(m_changedTrackers.cbegin(), m_changedTrackers.cend());
    replaceRows(m_filesets, std::move(filesets), [](const FilesetModel& f) { return f.filesetRevisionId(); },
                [&changedTrackers](const FilesetModel& a, const FilesetModel& b) {
                    // The tracker first: after a report that changed every status, no texts are compared.
                    return !changedTrackers.contains(&b.statusModel()) && a.sameContent(b);
                });
    m_changedTrackers.clear();
    m_titleRanks.clear();
    m_rowOfSlot.resize(size_t(m_filesets.size()));
    std::iota(m_rowOfSlot.begin(), m_rowOfSlot.end(), 0);
    m_slotOfRow = m_rowOfSlot;
    m_announcedChangeOfSlot.resize(size_t(m_filesets.size()));
    for (qsizetype row = 0; row < m_filesets.size(); ++row)
        m_announcedChangeOfSlot[size_t(row)] = m_filesets.at(row).statusModel().changeCount();
    m_placedChangeOfSlot = m_announcedChangeOfSlot;
    m_slotsOfTrackerStale = true;
    m_slotOfIdStale = true;
    for (const FilesetModel& fileset : std::as_const(m_filesets)) {
        FilesetInstallationStatusModel* tracker = &fileset.statusModel();
        // Trackers of an adjuster are followed through its one announcer.
        if (FilesetStatusChanges* allChanges = tracker->allChanges()) {
            QMetaObject::Connection& connection = m_trackerConnections[allChanges];
            if (!connection)
                connection = connect(allChanges, &FilesetStatusChanges::trackersChanged, this,
                                     &FilesetListModel::onTrackersChanged);
            continue;
        }
        QMetaObject::Connection& connection = m_trackerConnections[tracker];
        // The slot names its tracker: sender() would search every connection to this model, one
        // per fileset.
        if (!connection)
            connection = connect(tracker, &FilesetInstallationStatusModel::changed, this,
                                 [this, tracker] { onTrackersChanged({tracker}); });
    }
}

const QHash<qint64, int>& FilesetListModel::slotOfId() const {
    if (m_slotOfIdStale) {
        m_slotOfId.clear();
        m_slotOfId.reserve(m_filesets.size());
        for (int row = 0; row < m_filesets.size(); ++row) {
            const qint64 id = m_filesets.at(row).filesetRevisionId();
            if (const auto place = m_slotOfId.find(id); place != m_slotOfId.end())
                *place = -1;
            else
                m_slotOfId.insert(id, m_slotOfRow[size_t(row)]);
        }
        m_slotOfIdStale = false;
    }
    return m_slotOfId;
}

int FilesetListModel::rowOf(qint64 filesetRevisionId) const {
    const int slot = slotOfId().value(filesetRevisionId, -1);
    return slot < 0 ? -1 : m_rowOfSlot[size_t(slot)];
}

QList<int> FilesetListModel::takeRowsOfChangedTrackers(QList<int>& due) {
    QList<int> rows;
    for (int row = 0; row < m_filesets.size(); ++row) {
        const FilesetInstallationStatusModel& tracker = m_filesets.at(row).statusModel();
        quint64& placedChange = m_placedChangeOfSlot[size_t(m_slotOfRow[size_t(row)])];
        if (placedChange == tracker.changeCount())
            continue;
        placedChange = tracker.changeCount();
        rows.append(row);
        if (tracker.shouldReport())
            due.append(row);
    }
    return rows;
}

void FilesetListModel::placed(const QList<int>& rows) {
    for (const int row : rows)
        m_placedChangeOfSlot[size_t(m_slotOfRow[size_t(row)])] = m_filesets.at(row).statusModel().changeCount();
}

void FilesetListModel::updateRows(QList<std::pair<int, FilesetModel>> rows) {
    for (auto& [row, entry] : rows) {
        FilesetModel& listed = m_filesets[row];
        // A tracker that changed since its row was announced is announced here, with the rest of
        // its row.
        const FilesetInstallationStatusModel& tracker = entry.statusModel();
        quint64& announcedChange = m_announcedChangeOfSlot[size_t(m_slotOfRow[size_t(row)])];
        const bool trackerChanged = &tracker != &listed.statusModel() || tracker.changeCount() != announcedChange;
        const bool changed = trackerChanged || !listed.sameContent(entry);
        if (listed.lowerCaseTitle() != entry.lowerCaseTitle())
            m_titleRanks.clear();
        listed = std::move(entry);
        if (!changed)
            continue;
        announcedChange = tracker.changeCount();
        emit dataChanged(index(row), index(row));
    }
}

const std::vector<int>& FilesetListModel::titleRanks() const {
    if (m_titleRanks.empty() && !m_filesets.isEmpty())
        m_titleRanks = kiosk::titleRanks(m_filesets);
    return m_titleRanks;
}

void FilesetListModel::reorder(const std::vector<qsizetype>& target) {
    permuteRows(m_filesets, target);
    if (!m_titleRanks.empty()) {
        std::vector<int> ranks(m_titleRanks.size());
        for (size_t row = 0; row < ranks.size(); ++row)
            ranks[size_t(target[row])] = m_titleRanks[row];
        m_titleRanks = std::move(ranks);
    }
    // The look-ups made for this list keep their slots: only the rows they lead to move.
    for (int& row : m_rowOfSlot)
        row = int(target[size_t(row)]);
    for (size_t slot = 0; slot < m_rowOfSlot.size(); ++slot)
        m_slotOfRow[size_t(m_rowOfSlot[slot])] = int(slot);
}

void FilesetListModel::onTrackersChanged(const QList<const FilesetInstallationStatusModel*>& trackers) {
    if (m_changedTrackers.empty())
        QMetaObject::invokeMethod(this, &FilesetListModel::announceTrackerChanges, Qt::QueuedConnection);
    m_changedTrackers.insert(m_changedTrackers.end(), trackers.cbegin(), trackers.cend());
}

void FilesetListModel::announceTrackerChanges() {
    if (m_changedTrackers.empty())
        return;
    std::vector<int> rows;
    // A row once, and not when the reload announced it already, unless the tracker changed again
    // after that.
    const auto take = [this, &rows](int row) {
        const quint64 change = m_filesets.at(row).statusModel().changeCount();
        quint64& announcedChange = m_announcedChangeOfSlot[size_t(m_slotOfRow[size_t(row)])];
        if (announcedChange != change) {
            announcedChange = change;
            rows.push_back(row);
        }
    };
    if (m_changedTrackers.size() * 16 >= size_t(m_filesets.size())) {
        // Much of the list changed: each row's tracker tells, in row order, with no look-up.
        for (int row = 0; row < m_filesets.size(); ++row)
            take(row);
    } else {
        if (m_slotsOfTrackerStale) {
            m_slotOfTracker.clear();
            m_moreSlotsOfTracker.clear();
            m_slotOfTracker.reserve(m_filesets.size());
            for (int row = 0; row < m_filesets.size(); ++row) {
                const QObject* tracker = &m_filesets.at(row).statusModel();
                const int slot = m_slotOfRow[size_t(row)];
                if (m_slotOfTracker.contains(tracker))
                    m_moreSlotsOfTracker.insert(tracker, slot);
                else
                    m_slotOfTracker.insert(tracker, slot);
            }
            m_slotsOfTrackerStale = false;
        }
        for (const QObject* tracker : m_changedTrackers) {
            const auto slot = m_slotOfTracker.constFind(tracker);
            if (slot == m_slotOfTracker.cend())
                continue;
            take(m_rowOfSlot[size_t(*slot)]);
            if (!m_moreSlotsOfTracker.isEmpty())
                for (auto [more, end] = m_moreSlotsOfTracker.equal_range(tracker); more != end; ++more)
                    take(m_rowOfSlot[size_t(*more)]);
        }
        std::ranges::sort(rows);
    }
    m_changedTrackers.clear();
    for (size_t first = 0; first < rows.size();) {
        size_t last = first;
        while (last + 1 < rows.size() && rows[last + 1] == rows[last] + 1)
            ++last;
        emit dataChanged(index(rows[first]), index(rows[last]));
        first = last + 1;
    }
}

int FilesetListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_filesets.size());
}

QVariant FilesetListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const FilesetModel& fileset = m_filesets.at(index.row());
    switch (role) {
    case FilesetRevisionIdRole:
        return fileset.filesetRevisionId();
    case Qt::DisplayRole:
    case TitleRole:
        return fileset.title();
    case CategoryNameRole:
        return optionalVariant(fileset.categoryName());
    case TypeRole:
        return static_cast<int>(fileset.type());
    case StatusRole:
        return static_cast<int>(fileset.status());
    case IconUrlRole:
        return optionalVariant(fileset.iconUrl());
    case IconDataRole:
        return optionalVariant(fileset.iconData());
    case IconSourceRole: {
        // An address rather than the bytes: QML would copy them into a JavaScript buffer for
        // every item given this row.
        const std::optional<QByteArray> icon = fileset.iconData();
        if (!icon || icon->isEmpty())
            return {};
        return QUrl(FilesetIconStore::shared().sourceFor(*icon));
    }
    case RebootModeRole:
        return fileset.rebootMode() ? QVariant(static_cast<int>(*fileset.rebootMode())) : QVariant();
    case UpdateAvailableRole:
        return fileset.type() == FilesetType::update && fileset.status() != FilesetStatus::installed;
    case ProblemBadgeRole:
        return problemBadge(fileset);
    case ProblemTextRole:
        if (problemBadge(fileset).isEmpty())
            return {};
        return optionalVariant(getInstallationErrorMessage(fileset.status(), fileset.installability(),
                                                           fileset.uninstallability()));
    case DescriptionRole:
        return fileset.description();
    case DescriptionTextRole:
        // Made here rather than in the grid item's bindings: an item given another row on a
        // scroll or a search would convert it in JavaScript.
        if (fileset.description().isEmpty())
            return {};
        return convertHtmlToPlainString(fileset.description()).simplified();
    case FilesetRole:
        return QVariant::fromValue(fileset);
    default:
        return {};
    }
}

QHash<int, QByteArray> FilesetListModel::roleNames() const {
    return {
        {FilesetRevisionIdRole, "filesetRevisionId"},
        {TitleRole, "title"},
        {CategoryNameRole, "categoryName"},
        {TypeRole, "type"},
        {StatusRole, "status"},
        {IconUrlRole, "iconUrl"},
        {IconDataRole, "iconData"},
        {IconSourceRole, "iconSource"},
        {RebootModeRole, "rebootMode"},
        {UpdateAvailableRole, "updateAvailable"},
        {ProblemBadgeRole, "problemBadge"},
        {ProblemTextRole, "problemText"},
        {DescriptionRole, "description"},
        {DescriptionTextRole, "descriptionText"},
        {FilesetRole, "fileset"},
    };
}

} // namespace kiosk
