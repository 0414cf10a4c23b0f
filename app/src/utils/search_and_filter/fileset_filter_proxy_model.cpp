#include "fileset_filter_proxy_model.h"

namespace kiosk {

FilesetFilterProxyModel::FilesetFilterProxyModel(SearchAndFilter& searchAndFilter, QObject* parent)
    : QSortFilterProxyModel(parent), m_searchAndFilter(searchAndFilter), m_matcher(searchAndFilter, nullptr) {
    connect(&m_searchAndFilter, &SearchAndFilter::changed, this, [this] { refilter(); });
}

void FilesetFilterProxyModel::setSourceModel(QAbstractItemModel* sourceModel) {
    Q_ASSERT(!sourceModel || qobject_cast<FilesetListModel*>(sourceModel));
    QSortFilterProxyModel::setSourceModel(sourceModel);
}

void FilesetFilterProxyModel::setCategories(const FilesetCategories* categories) {
    m_categories = categories ? std::optional(*categories) : std::nullopt;
    refilter();
}

void FilesetFilterProxyModel::refilter() {
    m_matcher = FilesetMatcher(m_searchAndFilter, m_categories ? &*m_categories : nullptr);
    // Rows only (the list has one column): those that no longer pass leave, those that now pass
    // come, each run announced as rows, so a view keeps its items.
    invalidateRowsFilter();
}

bool FilesetFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    const auto* source = static_cast<const FilesetListModel*>(sourceModel());
    return m_matcher.matches(source->filesetAt(sourceRow));
}

} // namespace kiosk
