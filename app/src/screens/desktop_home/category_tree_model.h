#pragma once

// The sidebar's category tree as the rows it shows: "All Categories" first, then the sorted tree,
// each expanded entry followed by its sorted sub-categories.
//
//   CategoryTreeModel tree(searchAndFilter);     // follows the category filter for the highlight
//   tree.setCategories(&catalogue.categories);   // a reload: expanded entries stay expanded
//   tree.collapseAll();                          // a load the user waits for starts collapsed
//   tree.toggle(row);                            // expand or collapse one entry
//   tree.select(row);                            // sets (or, for "All Categories", clears) the filter

#include "models/fileset_category_model.h"
#include "models/utils/in_place_list_model.h"
#include "utils/search_and_filter/search_and_filter.h"

#include <QQmlEngine>
#include <QSet>
#include <functional>

namespace kiosk {

class CategoryTreeModel : public InPlaceListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the home screen's state")

public:
    enum Role {
        CategoryIdRole = Qt::UserRole + 1,
        NameRole,
        IconDataRole,    // as received: a web address, an asset path or Base64 data
        IconBytesRole,   // the decoded Base64 data, or null (web address, asset, not Base64)
        IndentRole,      // pixels: 0 at the top level, 24 more per level
        HasChildrenRole, // the entry can be expanded
        ExpandedRole,
        SelectedRole,
    };

    static constexpr int kIndentPerLevel = 24;
    // The id of the "All Categories" entry; no daemon category uses it.
    static constexpr qint64 kAllCategoriesId = 0;

    // searchAndFilter must outlive the model.
    explicit CategoryTreeModel(SearchAndFilter& searchAndFilter, QObject* parent = nullptr);

    // The tree of a load, or none (no tree loaded, or the last load failed): only "All Categories".
    // An entry that was expanded and is still there stays expanded; rows change in place.
    void setCategories(const FilesetCategories* categories);
    void collapseAll();
    // Runs before an entry is expanded or collapsed (the sidebar re-measures its scroll width).
    void setOnToggle(std::function<void()> onToggle) { m_onToggle = std::move(onToggle); }

    Q_INVOKABLE void toggle(int row);
    Q_INVOKABLE void select(int row);

    const FilesetCategoryModel& categoryAt(int row) const { return m_rows.at(row).category; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Row {
        FilesetCategoryModel category;
        int depth = 0;
        bool expanded = false;

        bool operator==(const Row&) const = default;
    };

    // Appends the sorted categories at this depth, each expanded one followed by its sub-tree.
    static void appendRows(QList<Row>& rows, const QList<FilesetCategoryModel>& categories, int depth,
                           const QSet<qint64>& expandedIds);

    bool isSelected(const Row& row) const;
    // The number of rows below this one that belong to its expanded sub-tree.
    int descendantCount(int row) const;

    SearchAndFilter& m_searchAndFilter;
    QList<Row> m_rows;
    std::function<void()> m_onToggle;
};

} // namespace kiosk
