#pragma once

// The catalogue rows that the home screen's filters let through, in the source's order.
//
//   FilesetFilterProxyModel shown(searchAndFilter);  // follows every change of the filters
//   shown.setSourceModel(&filesetListModel);
//   shown.setCategories(&catalogue.categories);      // after each reload (null: no tree)

#include "models/fileset_list_model.h"
#include "utils/search_and_filter/search_and_filter.h"

#include <QSortFilterProxyModel>
#include <optional>

namespace kiosk {

class FilesetFilterProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    // searchAndFilter must outlive the proxy.
    explicit FilesetFilterProxyModel(SearchAndFilter& searchAndFilter, QObject* parent = nullptr);

    // The source must be a FilesetListModel.
    void setSourceModel(QAbstractItemModel* sourceModel) override;
    void setCategories(const FilesetCategories* categories);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    void refilter();

    SearchAndFilter& m_searchAndFilter;
    std::optional<FilesetCategories> m_categories;
    FilesetMatcher m_matcher;
};

} // namespace kiosk
