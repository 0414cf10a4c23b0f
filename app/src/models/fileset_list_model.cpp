#include "fileset_list_model.h"

#include "models/fileset_status_report.h"
#include "models/utils/fileset_icon_store.h"
#include "models/utils/html_text.h"

#include <QUrl>

namespace kiosk {

namespace {

template <typename T> QVariant optionalVariant(const std::optional<T>& value) {
    return value ? QVariant::fromValue(*value) : QVariant();
}

bool dependencyProblem(const FilesetModel& fileset) {
    return fileset.installability() == FilesetInstallability::dependencyIsNotInstallable ||
           fileset.uninstallability() == FilesetInstallability::dependentIsInstalled;
}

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
    replaceRows(m_filesets, std::move(filesets), [](const FilesetModel& f) { return f.filesetRevisionId(); },
                [this](const FilesetModel& a, const FilesetModel& b) {
                    // The tracker first: after a report that changed every status, no texts are compared.
                    return !m_changedTrackers.contains(&b.statusModel()) && a.sameContent(b);
                });
    m_changedTrackers.clear();
    m_rowsOfTrackerStale = true;
    m_rowOfIdStale = true;
    for (const FilesetModel& fileset : std::as_const(m_filesets)) {
        FilesetInstallationStatusModel* tracker = &fileset.statusModel();
        // Trackers of an adjuster are followed through its one announcer.
        if (FilesetStatusChanges* allChanges = tracker->allChanges()) {
            QMetaObject::Connection& connection = m_trackerConnections[allChanges];
            if (!connection)
                connection = connect(allChanges, &FilesetStatusChanges::trackerChanged, this,
                                     [this](const FilesetInstallationStatusModel* changed) { onTrackerChanged(changed); });
            continue;
        }
        QMetaObject::Connection& connection = m_trackerConnections[tracker];
        // The slot names its tracker: sender() would search every connection to this model, one
        // per fileset, and a report may change every status.
        if (!connection)
            connection = connect(tracker, &FilesetInstallationStatusModel::changed, this,
                                 [this, tracker] { onTrackerChanged(tracker); });
    }
}

int FilesetListModel::rowOf(qint64 filesetRevisionId) const {
    if (m_rowOfIdStale) {
        m_rowOfId.clear();
        m_rowOfId.reserve(m_filesets.size());
        for (int row = 0; row < m_filesets.size(); ++row) {
            const qint64 id = m_filesets.at(row).filesetRevisionId();
            if (const auto place = m_rowOfId.find(id); place != m_rowOfId.end())
                *place = -1;
            else
                m_rowOfId.insert(id, row);
        }
        m_rowOfIdStale = false;
    }
    return m_rowOfId.value(filesetRevisionId, -1);
}

void FilesetListModel::updateRows(QList<std::pair<int, FilesetModel>> rows) {
    for (auto& [row, entry] : rows) {
        FilesetModel& listed = m_filesets[row];
        const QObject* tracker = &entry.statusModel();
        // A tracker that changed in this turn is announced here, with the rest of its row.
        const bool changed = m_changedTrackers.remove(tracker) || !listed.sameContent(entry);
        listed = std::move(entry);
        if (changed)
            emit dataChanged(index(row), index(row));
    }
}

void FilesetListModel::reorder(const std::vector<qsizetype>& target) {
    permuteRows(m_filesets, target);
    // The look-ups made for this list keep their keys: only the rows they lead to move.
    if (!m_rowOfIdStale)
        for (int& row : m_rowOfId)
            if (row >= 0)
                row = int(target[size_t(row)]);
    if (!m_rowsOfTrackerStale)
        for (int& row : m_rowsOfTracker)
            row = int(target[size_t(row)]);
}

void FilesetListModel::onTrackerChanged(const QObject* tracker) {
    if (m_changedTrackers.isEmpty())
        QMetaObject::invokeMethod(this, &FilesetListModel::announceTrackerChanges, Qt::QueuedConnection);
    m_changedTrackers.insert(tracker);
}

void FilesetListModel::announceTrackerChanges() {
    if (m_changedTrackers.isEmpty())
        return;
    if (m_rowsOfTrackerStale) {
        m_rowsOfTracker.clear();
        m_rowsOfTracker.reserve(m_filesets.size());
        for (int row = 0; row < m_filesets.size(); ++row)
            m_rowsOfTracker.insert(&m_filesets.at(row).statusModel(), row);
        m_rowsOfTrackerStale = false;
    }
    QList<int> rows;
    for (const QObject* tracker : std::as_const(m_changedTrackers)) {
        for (auto [row, end] = m_rowsOfTracker.equal_range(tracker); row != end; ++row)
            rows << *row;
    }
    m_changedTrackers.clear();
    std::sort(rows.begin(), rows.end());
    for (qsizetype first = 0; first < rows.size();) {
        qsizetype last = first;
        while (last + 1 < rows.size() && rows.at(last + 1) == rows.at(last) + 1)
            ++last;
        emit dataChanged(index(rows.at(first)), index(rows.at(last)));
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
    case IconSourceRole:
        // An address rather than the bytes: QML would copy them into a JavaScript buffer for
        // every item given this row.
        if (!fileset.iconData() || fileset.iconData()->isEmpty())
            return {};
        return QUrl(FilesetIconStore::shared().sourceFor(*fileset.iconData()));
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
