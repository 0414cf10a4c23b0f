#include "category_tree_model.h"

#include "gen_l10n/app_localizations.h"
#include "models/utils/icon_cache.h"

#include <QRegularExpression>

namespace kiosk {

namespace {

// Built afresh by each setCategories call, so its name is the translation in force at that moment.
FilesetCategoryModel allCategoriesEntry() {
    return FilesetCategoryModel(CategoryTreeModel::kAllCategoriesId, translate().allCategories(),
                                QStringLiteral("assets/icons/grid.svg"), std::nullopt);
}

} // namespace

CategoryTreeModel::CategoryTreeModel(SearchAndFilter& searchAndFilter, QObject* parent)
    : InPlaceListModel(parent), m_searchAndFilter(searchAndFilter) {
    setCategories(nullptr);
    // The highlight follows the filter, whoever set it.
    connect(&m_searchAndFilter, &SearchAndFilter::changed, this, [this] {
        if (!m_rows.isEmpty())
            emit dataChanged(index(0), index(int(m_rows.size()) - 1), {SelectedRole});
    });
}

// Expansion is remembered by id across the reload, and only for rows now in the list; what was
// open inside a collapsed parent is already forgotten. Null leaves just the "all categories" row.
void CategoryTreeModel::setCategories(const FilesetCategories* categories) {
    QSet<qint64> expandedIds;
    for (const Row& row : std::as_const(m_rows)) {
        if (row.expanded)
            expandedIds.insert(row.category.id());
    }
    QList<Row> rows{Row{allCategoriesEntry()}};
    if (categories)
        appendRows(rows, categories->rootCategories, 0, expandedIds);
    replaceRows(m_rows, std::move(rows), [](const Row& row) { return row.category.id(); }, std::equal_to<Row>());
}

// Writes each category directly before its expanded children, depth first, which is the layout
// descendantCount relies on. A category that has lost its sub-categories comes back unexpanded
// even if its id was remembered.
void CategoryTreeModel::appendRows(QList<Row>& rows, const QList<FilesetCategoryModel>& categories, int depth,
                                   const QSet<qint64>& expandedIds) {
    for (const FilesetCategoryModel& category : sortCategories(categories)) {
        const bool expanded = !category.subCategories().isEmpty() && expandedIds.contains(category.id());
        rows.append(Row{category, depth, expanded});
        if (expanded)
            appendRows(rows, category.subCategories(), depth + 1, expandedIds);
    }
}

// Keeps the top-level rows, including "all categories", and drops the deeper ones.
void CategoryTreeModel::collapseAll() {
    QList<Row> rows;
    for (const Row& row : std::as_const(m_rows)) {
        if (row.depth == 0)
            rows.append(Row{row.category, 0, false});
    }
    replaceRows(m_rows, std::move(rows), [](const Row& row) { return row.category.id(); }, std::equal_to<Row>());
}

// Counts the following rows until one is no deeper. With depths 0, 1, 2, 1, 0 the scan from row 0
// stops at row 4 and gives 4 - 0 - 1 = 3.
int CategoryTreeModel::descendantCount(int row) const {
    const int depth = m_rows.at(row).depth;
    int end = row + 1;
    while (end < m_rows.size() && m_rows.at(end).depth > depth)
        ++end;
    return end - row - 1;
}

void CategoryTreeModel::toggle(int row) {
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).category.subCategories().isEmpty())
        return;
    if (m_onToggle)
        m_onToggle();
    Row& entry = m_rows[row];
    if (entry.expanded) {
        // Collapsing drops the sub-tree; expanding it again shows the sub-categories collapsed.
        if (const int count = descendantCount(row); count > 0) {
            // The range is inclusive and must be announced before the rows go: row 1 with 3
            // descendants removes rows 2 to 4.
            beginRemoveRows({}, row + 1, row + count);
            m_rows.remove(row + 1, count);
            endRemoveRows();
        }
    } else {
        const QList<FilesetCategoryModel> children = sortCategories(entry.category.subCategories());
        // Only direct children are added, in sorted order. Row 2 with 3 children announces rows 3
        // to 5, the same number that the loop inserts.
        beginInsertRows({}, row + 1, row + int(children.size()));
        for (qsizetype i = 0; i < children.size(); ++i)
            m_rows.insert(row + 1 + i, Row{children.at(i), m_rows.at(row).depth + 1});
        endInsertRows();
    }
    // Looked up again instead of through entry, because the insertions may have moved the list's
    // storage.
    m_rows[row].expanded = !m_rows[row].expanded;
    emit dataChanged(index(row), index(row), {ExpandedRole});
}

// Choosing "all categories" clears the filter, since no real category stands for it.
void CategoryTreeModel::select(int row) {
    if (row < 0 || row >= m_rows.size())
        return;
    const FilesetCategoryModel& category = m_rows.at(row).category;
    if (category.id() == kAllCategoriesId)
        m_searchAndFilter.categoryFilter().reset();
    else
        m_searchAndFilter.categoryFilter().set(category);
}

// An empty filter selects the "all categories" row; otherwise the row's category must equal the
// filter's value.
bool CategoryTreeModel::isSelected(const Row& row) const {
    const std::optional<FilesetCategoryModel>& selected = m_searchAndFilter.categoryFilter().value();
    if (row.category.id() == kAllCategoriesId && !selected)
        return true;
    return selected && *selected == row.category;
}

// A flat list has no children below a valid index, though the rows describe a tree.
int CategoryTreeModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CategoryTreeModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = m_rows.at(index.row());
    switch (role) {
    case CategoryIdRole:
        return row.category.id();
    case Qt::DisplayRole:
    case NameRole:
        return row.category.name();
    case IconDataRole:
        return row.category.iconData();
    case IconBytesRole: {
        static const QRegularExpression webOrAsset(QStringLiteral("^(https?://|assets/icons/)"));
        const QString& icon = row.category.iconData();
        // Web addresses and bundled asset paths carry no image bytes, so only other text goes to
        // the decoder. A failed decode also gives an empty value.
        if (icon.isEmpty() || webOrAsset.match(icon).hasMatch())
            return {};
        const std::optional<QByteArray> bytes = IconCache::shared().decode(icon.toLatin1());
        return bytes ? QVariant(*bytes) : QVariant();
    }
    case IndentRole:
        return row.depth * kIndentPerLevel;
    case HasChildrenRole:
        return !row.category.subCategories().isEmpty();
    case ExpandedRole:
        return row.expanded;
    case SelectedRole:
        return isSelected(row);
    default:
        return {};
    }
}

// This replaces the default role names, so QML reads the text as "name"; Qt::DisplayRole has no
// name here.
QHash<int, QByteArray> CategoryTreeModel::roleNames() const {
    return {
        {CategoryIdRole, "categoryId"}, {NameRole, "name"},         {IconDataRole, "iconData"}, {IconBytesRole, "iconBytes"},
        {IndentRole, "indent"},         {HasChildrenRole, "hasChildren"}, {ExpandedRole, "expanded"},
        {SelectedRole, "selected"},
    };
}

} // namespace kiosk
