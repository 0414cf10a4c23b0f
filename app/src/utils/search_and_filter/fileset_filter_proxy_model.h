#pragma once

// The catalogue rows that the home screen's filters let through, in the source's order.
//
//   FilesetFilterProxyModel shown(searchAndFilter);  // follows every change of the filters
//   shown.setSourceModel(&filesetListModel);
//   shown.setCategories(&catalogue.categories);      // after each reload (null: no tree)
//
// A change of the shown rows is announced position by position, for the view's sake: the rows that
// the old and the new list share at their start and at their end stay; in between, the positions
// both lists have are changed rows and only the surplus is removed or inserted. A view then gives
// its items new data where it would let the items of the rows that left go and make new ones for
// the rows that came, and a search that returns to the whole catalogue is one insertion rather than
// one per gap. A single row leaving or coming is still that row.

#include "models/fileset_list_model.h"
#include "utils/search_and_filter/search_and_filter.h"

#include <QAbstractProxyModel>
#include <QPersistentModelIndex>
#include <optional>
#include <utility>

namespace kiosk {

class FilesetFilterProxyModel : public QAbstractProxyModel {
    Q_OBJECT
public:
    // searchAndFilter must outlive the proxy.
    explicit FilesetFilterProxyModel(SearchAndFilter& searchAndFilter, QObject* parent = nullptr);

    // The source must be a FilesetListModel.
    void setSourceModel(QAbstractItemModel* sourceModel) override;
    void setCategories(const FilesetCategories* categories);

    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;

private:
    // The source's rows that pass, and their filesets' ids, in the source's order.
    struct Shown {
        QList<int> sourceRows;
        QList<qint64> ids;
    };

    const FilesetListModel* source() const { return static_cast<const FilesetListModel*>(sourceModel()); }
    void refilter();
    Shown matchingRows() const;
    // Those of the source's rows `candidates` (in order) that pass.
    Shown matchingRows(const QList<int>& candidates) const;
    // Announces the step from the shown rows to `next` (see the header comment).
    void showRows(Shown next);
    // Positions [first, end) of the shown rows that show the source's rows first to last.
    std::pair<int, int> shownRange(int firstSourceRow, int lastSourceRow) const;
    // A new order of the source: held indexes follow their rows.
    void beginLayoutChange();
    void endLayoutChange();
    void onSourceRowsAboutToBeRemoved(int first, int last);
    void onSourceRowsRemoved(int first, int last);
    void onSourceRowsInserted(int first, int last);
    void onSourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);

    SearchAndFilter& m_searchAndFilter;
    std::optional<FilesetCategories> m_categories;
    FilesetMatcher m_matcher;
    Shown m_shown;
    // The shown positions of the source rows being removed.
    std::pair<int, int> m_removing;
    // During a new order of the source: the held indexes and their rows in the source.
    QModelIndexList m_heldIndexes;
    QList<QPersistentModelIndex> m_heldSourceRows;
};

} // namespace kiosk
