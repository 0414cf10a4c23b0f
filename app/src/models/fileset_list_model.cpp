#include "fileset_list_model.h"

#include "api/fileset_status_report.h"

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

FilesetListModel::FilesetListModel(QObject* parent) : QAbstractListModel(parent) {}

void FilesetListModel::setFilesets(QList<FilesetModel> filesets) {
    beginResetModel();
    m_filesets = std::move(filesets);
    m_rowsOfTrackerStale = true;
    for (const FilesetModel& fileset : std::as_const(m_filesets)) {
        FilesetInstallationStatusModel* tracker = &fileset.statusModel();
        QMetaObject::Connection& connection = m_trackerConnections[tracker];
        if (!connection)
            connection = connect(tracker, &FilesetInstallationStatusModel::changed, this,
                                 &FilesetListModel::onTrackerChanged);
    }
    endResetModel();
}

void FilesetListModel::onTrackerChanged() {
    if (m_rowsOfTrackerStale) {
        m_rowsOfTracker.clear();
        m_rowsOfTracker.reserve(m_filesets.size());
        for (int row = 0; row < m_filesets.size(); ++row)
            m_rowsOfTracker.insert(&m_filesets.at(row).statusModel(), row);
        m_rowsOfTrackerStale = false;
    }
    for (auto [row, end] = m_rowsOfTracker.equal_range(sender()); row != end; ++row)
        emit dataChanged(index(*row), index(*row));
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
        {RebootModeRole, "rebootMode"},
        {UpdateAvailableRole, "updateAvailable"},
        {ProblemBadgeRole, "problemBadge"},
        {ProblemTextRole, "problemText"},
        {DescriptionRole, "description"},
    };
}

} // namespace kiosk
