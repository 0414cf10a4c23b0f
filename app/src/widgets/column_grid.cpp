/*
 * Places the visible child items in rows during Qt's polish step. Setters, child changes and width
 * changes only request a polish, so several changes before the next frame lead to one layout in
 * updatePolish(). That pass sets widths before it measures heights, then reports the resulting
 * implicit size and row count. The grid remembers which cells it resized, so that switching a mode
 * off resets just those.
 */
#include "widgets/column_grid.h"

#include <algorithm>

namespace kiosk {

namespace {

// The size a cell asks for: its implicit size, or its set size when it has none.
qreal naturalWidth(const QQuickItem* item) {
    return item->implicitWidth() > 0 ? item->implicitWidth() : item->width();
}

qreal naturalHeight(const QQuickItem* item) {
    return item->implicitHeight() > 0 ? item->implicitHeight() : item->height();
}

} // namespace

ColumnGrid::ColumnGrid(QQuickItem* parent) : QQuickItem(parent) {
    connect(this, &ColumnGrid::layoutChanged, this, &QQuickItem::polish);
}

void ColumnGrid::setColumnCount(int count) {
    // At least one column, since updatePolish() divides by the count.
    count = std::max(count, 1);
    if (count == m_columnCount)
        return;
    m_columnCount = count;
    emit layoutChanged();
}

void ColumnGrid::setExpandCells(bool expand) {
    if (expand == m_expandCells)
        return;
    m_expandCells = expand;
    emit layoutChanged();
}

void ColumnGrid::setEqualHeight(bool equal) {
    if (equal == m_equalHeight)
        return;
    m_equalHeight = equal;
    emit layoutChanged();
}

void ColumnGrid::setRowSpacing(qreal spacing) {
    if (spacing == m_rowSpacing)
        return;
    m_rowSpacing = spacing;
    emit layoutChanged();
}

void ColumnGrid::setColumnSpacing(qreal spacing) {
    if (spacing == m_columnSpacing)
        return;
    m_columnSpacing = spacing;
    emit layoutChanged();
}

void ColumnGrid::itemChange(ItemChange change, const ItemChangeData& data) {
    if (change == ItemChildAddedChange) {
        watch(data.item);
        polish();
    } else if (change == ItemChildRemovedChange) {
        // Undoes watch() and forgets the item, so neither set keeps a pointer to an item that may
        // soon be destroyed.
        disconnect(data.item, nullptr, this, nullptr);
        m_widened.remove(data.item);
        m_stretched.remove(data.item);
        polish();
    }
    QQuickItem::itemChange(change, data);
}

void ColumnGrid::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Only the width feeds the layout; the height is left out, as the pass itself may change it
    // through the implicit height.
    if (newGeometry.width() != oldGeometry.width())
        polish();
}

void ColumnGrid::watch(QQuickItem* child) {
    connect(child, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish);
    connect(child, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
    connect(child, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
}

QList<QQuickItem*> ColumnGrid::cells() const {
    QList<QQuickItem*> result;
    for (QQuickItem* child : childItems()) {
        // A Repeater is a child item too, but only places its items.
        if (child->isVisible() && !child->inherits("QQuickRepeater"))
            result.append(child);
    }
    return result;
}

void ColumnGrid::updatePolish() {
    const QList<QQuickItem*> items = cells();
    const int columns = m_columnCount;
    // Rounds up: 5 cells in 2 columns give (5 + 1) / 2 = 3 rows, and no cells give 0.
    const int rows = int((items.size() + columns - 1) / columns);
    const qreal gaps = m_columnSpacing * (columns - 1);

    qreal widestCell = 0;
    for (const QQuickItem* item : items)
        widestCell = std::max(widestCell, naturalWidth(item));
    // A width of 624 with 2 columns and a spacing of 24 gives (624 - 24) / 2 = 300; a grid
    // narrower than its gaps gives 0.
    m_cellWidth = m_expandCells ? std::max<qreal>(0, (width() - gaps) / columns) : 0;

    qreal y = 0;
    qreal widestRow = 0;
    for (int row = 0; row < rows; ++row) {
        const qsizetype first = qsizetype(row) * columns;
        const qsizetype end = std::min<qsizetype>(first + columns, items.size());
        // Widths first: a cell's height may follow its width (wrapped text).
        qreal x = 0;
        for (qsizetype i = first; i < end; ++i) {
            QQuickItem* item = items[i];
            item->setX(x);
            if (m_expandCells) {
                item->setWidth(m_cellWidth);
                m_widened.insert(item);
            } else if (m_widened.remove(item)) {
                // Reached only for a cell the grid had widened, so a width the cell set itself is
                // left alone.
                item->resetWidth();
            }
            x += (m_expandCells ? m_cellWidth : item->width()) + m_columnSpacing;
        }
        // x has run one spacing past the last cell.
        widestRow = std::max(widestRow, x - m_columnSpacing);
        for (qsizetype i = first; i < end; ++i) {
            if (!m_equalHeight && m_stretched.remove(items[i]))
                items[i]->resetHeight();
        }
        qreal rowHeight = 0;
        for (qsizetype i = first; i < end; ++i)
            rowHeight = std::max(rowHeight, naturalHeight(items[i]));
        for (qsizetype i = first; i < end; ++i) {
            items[i]->setY(y);
            if (m_equalHeight) {
                items[i]->setHeight(rowHeight);
                m_stretched.insert(items[i]);
            }
        }
        y += rowHeight + (row + 1 < rows ? m_rowSpacing : 0);
    }

    // When cells expand, the implicit width comes from the widest natural cell and not from
    // width(), which would feed the grid's own size back into it: a widest cell of 200 in 2
    // columns with a spacing of 24 asks for 424.
    setImplicitWidth(m_expandCells ? widestCell * columns + gaps : widestRow);
    setImplicitHeight(y);
    if (rows != m_rowCount) {
        m_rowCount = rows;
        emit rowCountChanged();
    }
}

} // namespace kiosk
