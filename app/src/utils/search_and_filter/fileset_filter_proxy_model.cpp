#include "fileset_filter_proxy_model.h"

#include <algorithm>
#include <numeric>

namespace kiosk {

FilesetFilterProxyModel::FilesetFilterProxyModel(SearchAndFilter& searchAndFilter, QObject* parent)
    : QAbstractProxyModel(parent), m_searchAndFilter(searchAndFilter), m_matcher(searchAndFilter, nullptr) {
    connect(&m_searchAndFilter, &SearchAndFilter::changed, this, [this] { refilter(); });
}

void FilesetFilterProxyModel::setSourceModel(QAbstractItemModel* sourceModel) {
    auto* source = qobject_cast<FilesetListModel*>(sourceModel);
    Q_ASSERT(!sourceModel || source);
    if (this->sourceModel())
        disconnect(this->sourceModel(), nullptr, this, nullptr);
    beginResetModel();
    QAbstractProxyModel::setSourceModel(source);
    m_shown = matchingRows();
    endResetModel();
    if (!source)
        return;
    // The source's own steps are passed on as the same steps (a reload's rows leave and come as
    // rows, a reset is a reset); only a change of the filters is announced position by position.
    connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { onSourceRowsAboutToBeRemoved(first, last); });
    connect(source, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { onSourceRowsRemoved(first, last); });
    connect(source, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { onSourceRowsInserted(first, last); });
    connect(source, &QAbstractItemModel::dataChanged, this, &FilesetFilterProxyModel::onSourceDataChanged);
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(source, &QAbstractItemModel::modelReset, this, [this] {
        m_shown = matchingRows();
        endResetModel();
    });
    // A new order of the source (statuses that move updates) is a new order here: the shown rows
    // keep their items and places follow their filesets.
    connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this,
            [this] { beginLayoutChange(); });
    connect(source, &QAbstractItemModel::layoutChanged, this, [this] { endLayoutChange(); });
    connect(source, &QAbstractItemModel::rowsAboutToBeMoved, this, [this] { beginLayoutChange(); });
    connect(source, &QAbstractItemModel::rowsMoved, this, [this] { endLayoutChange(); });
}

void FilesetFilterProxyModel::beginLayoutChange() {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The source moves its own held indexes: those of the held rows' source rows lead to their new
    // places, with no look-up of every shown row.
    m_heldIndexes = persistentIndexList();
    m_heldSourceRows.clear();
    m_heldSourceRows.reserve(m_heldIndexes.size());
    for (const QModelIndex& held : std::as_const(m_heldIndexes))
        m_heldSourceRows << QPersistentModelIndex(source()->index(m_shown.sourceRows.at(held.row())));
}

void FilesetFilterProxyModel::endLayoutChange() {
    if (const std::vector<int>& rowAfter = source()->rowsAfterNewOrder(); !rowAfter.empty()) {
        // The same rows in their new places: a status that changes whether one passes comes as a
        // changed row after the new order.
        std::vector<bool> shownAt(rowAfter.size(), false);
        for (const int row : std::as_const(m_shown.sourceRows))
            shownAt[size_t(rowAfter[size_t(row)])] = true;
        Shown next;
        next.sourceRows.reserve(m_shown.sourceRows.size());
        next.ids.reserve(m_shown.ids.size());
        for (int row = 0; row < int(shownAt.size()); ++row) {
            if (shownAt[size_t(row)]) {
                next.sourceRows << row;
                next.ids << source()->filesetAt(row).filesetRevisionId();
            }
        }
        m_shown = std::move(next);
    } else {
        m_shown = matchingRows();
    }
    QModelIndexList moved;
    moved.reserve(m_heldSourceRows.size());
    for (const QPersistentModelIndex& held : std::as_const(m_heldSourceRows)) {
        const auto [from, to] = held.isValid() ? shownRange(held.row(), held.row()) : std::pair(0, 0);
        moved << (from < to ? index(from) : QModelIndex());
    }
    changePersistentIndexList(m_heldIndexes, moved);
    m_heldIndexes.clear();
    m_heldSourceRows.clear();
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void FilesetFilterProxyModel::setCategories(const FilesetCategories* categories) {
    m_categories = categories ? std::optional(*categories) : std::nullopt;
    refilter();
}

void FilesetFilterProxyModel::refilter() {
    FilesetMatcher matcher(m_searchAndFilter, m_categories ? &*m_categories : nullptr);
    // A character typed onto the search can only hold back rows that are shown: only those are
    // checked again.
    const bool narrower = matcher.narrows(m_matcher);
    m_matcher = std::move(matcher);
    showRows(narrower ? matchingRows(m_shown.sourceRows) : matchingRows());
}

FilesetFilterProxyModel::Shown FilesetFilterProxyModel::matchingRows() const {
    QList<int> rows(source() ? source()->rowCount() : 0);
    std::iota(rows.begin(), rows.end(), 0);
    return matchingRows(rows);
}

FilesetFilterProxyModel::Shown FilesetFilterProxyModel::matchingRows(const QList<int>& candidates) const {
    Shown shown;
    shown.sourceRows.reserve(candidates.size());
    shown.ids.reserve(candidates.size());
    for (int row : candidates) {
        const FilesetModel& fileset = source()->filesetAt(row);
        if (m_matcher.matches(fileset)) {
            shown.sourceRows << row;
            shown.ids << fileset.filesetRevisionId();
        }
    }
    return shown;
}

void FilesetFilterProxyModel::showRows(Shown next) {
    const QList<qint64>& before = m_shown.ids;
    const QList<qint64>& after = next.ids;
    const qsizetype common = std::min(before.size(), after.size());
    const int first = int(std::mismatch(before.begin(), before.begin() + common, after.begin()).first - before.begin());
    qsizetype kept = 0; // rows shared at the end
    while (kept < common - first && before.at(before.size() - 1 - kept) == after.at(after.size() - 1 - kept))
        ++kept;
    const int oldEnd = int(before.size() - kept);
    const int newEnd = int(after.size() - kept);
    const int changedEnd = std::min(oldEnd, newEnd);
    // The surplus leaves or comes while the rows around it still show what they showed: a view
    // compares them across the step.
    if (newEnd < oldEnd) {
        beginRemoveRows({}, changedEnd, oldEnd - 1);
        m_shown.sourceRows.remove(changedEnd, oldEnd - changedEnd);
        m_shown.ids.remove(changedEnd, oldEnd - changedEnd);
        endRemoveRows();
    } else if (newEnd > oldEnd) {
        beginInsertRows({}, changedEnd, newEnd - 1);
        m_shown.sourceRows.insert(changedEnd, newEnd - changedEnd, 0);
        m_shown.ids.insert(changedEnd, newEnd - changedEnd, 0);
        std::copy(next.sourceRows.begin() + changedEnd, next.sourceRows.begin() + newEnd,
                  m_shown.sourceRows.begin() + changedEnd);
        std::copy(next.ids.begin() + changedEnd, next.ids.begin() + newEnd, m_shown.ids.begin() + changedEnd);
        endInsertRows();
    }
    // Kept rows may sit at other source rows now.
    m_shown = std::move(next);
    if (changedEnd > first)
        emit dataChanged(index(first), index(changedEnd - 1));
}

void FilesetFilterProxyModel::onSourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                                  const QList<int>& roles) {
    // A new status may let a fileset through or hold it back; otherwise the shown rows in the range
    // pass the change on. A row that comes or leaves is that row alone: no other row's match changed.
    // The range is walked beside the shown rows, so a report that changed the whole list costs no
    // search per row.
    int at = shownRange(topLeft.row(), topLeft.row()).first;
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        const FilesetModel& fileset = source()->filesetAt(row);
        const bool shown = at < m_shown.sourceRows.size() && m_shown.sourceRows.at(at) == row;
        if (shown == m_matcher.matches(fileset)) {
            at += shown;
            continue;
        }
        if (shown) {
            beginRemoveRows({}, at, at);
            m_shown.sourceRows.remove(at);
            m_shown.ids.remove(at);
            endRemoveRows();
        } else {
            beginInsertRows({}, at, at);
            m_shown.sourceRows.insert(at, row);
            m_shown.ids.insert(at, fileset.filesetRevisionId());
            endInsertRows();
            ++at;
        }
    }
    const auto [from, to] = shownRange(topLeft.row(), bottomRight.row());
    if (from < to)
        emit dataChanged(index(from), index(to - 1), roles);
}

std::pair<int, int> FilesetFilterProxyModel::shownRange(int firstSourceRow, int lastSourceRow) const {
    const auto rows = m_shown.sourceRows.cbegin();
    const auto from = std::lower_bound(rows, m_shown.sourceRows.cend(), firstSourceRow);
    const auto to = std::upper_bound(from, m_shown.sourceRows.cend(), lastSourceRow);
    return {int(from - rows), int(to - rows)};
}

void FilesetFilterProxyModel::onSourceRowsAboutToBeRemoved(int first, int last) {
    m_removing = shownRange(first, last);
    if (m_removing.first < m_removing.second)
        beginRemoveRows({}, m_removing.first, m_removing.second - 1);
}

void FilesetFilterProxyModel::onSourceRowsRemoved(int first, int last) {
    const auto [from, to] = std::exchange(m_removing, {});
    m_shown.sourceRows.remove(from, to - from);
    m_shown.ids.remove(from, to - from);
    for (qsizetype row = from; row < m_shown.sourceRows.size(); ++row)
        m_shown.sourceRows[row] -= last - first + 1;
    if (from < to)
        endRemoveRows();
}

void FilesetFilterProxyModel::onSourceRowsInserted(int first, int last) {
    const int at = shownRange(first, first).first;
    for (qsizetype row = at; row < m_shown.sourceRows.size(); ++row)
        m_shown.sourceRows[row] += last - first + 1;
    Shown coming;
    for (int row = first; row <= last; ++row) {
        const FilesetModel& fileset = source()->filesetAt(row);
        if (m_matcher.matches(fileset)) {
            coming.sourceRows << row;
            coming.ids << fileset.filesetRevisionId();
        }
    }
    if (coming.sourceRows.isEmpty())
        return;
    beginInsertRows({}, at, at + int(coming.sourceRows.size()) - 1);
    m_shown.sourceRows.insert(at, coming.sourceRows.size(), 0);
    m_shown.ids.insert(at, coming.ids.size(), 0);
    std::ranges::copy(coming.sourceRows, m_shown.sourceRows.begin() + at);
    std::ranges::copy(coming.ids, m_shown.ids.begin() + at);
    endInsertRows();
}

QModelIndex FilesetFilterProxyModel::index(int row, int column, const QModelIndex& parent) const {
    return hasIndex(row, column, parent) ? createIndex(row, column) : QModelIndex();
}

QModelIndex FilesetFilterProxyModel::parent(const QModelIndex&) const {
    return {};
}

int FilesetFilterProxyModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_shown.sourceRows.size());
}

int FilesetFilterProxyModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 1;
}

bool FilesetFilterProxyModel::hasChildren(const QModelIndex& parent) const {
    return rowCount(parent) > 0;
}

QModelIndex FilesetFilterProxyModel::mapToSource(const QModelIndex& proxyIndex) const {
    if (!source() || !proxyIndex.isValid() || proxyIndex.model() != this)
        return {};
    return source()->index(m_shown.sourceRows.at(proxyIndex.row()));
}

QModelIndex FilesetFilterProxyModel::mapFromSource(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid() || sourceIndex.model() != sourceModel())
        return {};
    const auto [from, to] = shownRange(sourceIndex.row(), sourceIndex.row());
    return from < to ? index(from, 0) : QModelIndex();
}

} // namespace kiosk
