#pragma once

// Lays its child items out row by row in columnCount columns: child i goes to row i / columnCount.
// The last row keeps columnCount cells (the missing ones stay empty), so its cells are as wide as
// those above. For small grids of a few sections; the catalogue's long list is a GridView.
//
//   ColumnGrid {
//       width: parent.width; columnCount: 2; expandCells: true; equalHeight: true
//       rowSpacing: 24; columnSpacing: 24
//       DeviceSection {}  ServerSection {}  CompanySection {}
//       Repeater { model: boosters; BoosterRow {} }  // made items take their places in order
//   }
//
// Cells are the visible child items in their order (a Repeater's items follow it), as Qt's own
// positioners count them. With expandCells every cell gets an equal share of the width, otherwise
// its own width; with equalHeight every cell of a row is as high as its highest cell, otherwise
// cells keep their heights and sit at the top of the row.

#include <QQmlEngine>
#include <QQuickItem>
#include <QSet>

namespace kiosk {

class ColumnGrid : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int columnCount READ columnCount WRITE setColumnCount NOTIFY layoutChanged)
    Q_PROPERTY(bool expandCells READ expandCells WRITE setExpandCells NOTIFY layoutChanged)
    Q_PROPERTY(bool equalHeight READ equalHeight WRITE setEqualHeight NOTIFY layoutChanged)
    Q_PROPERTY(qreal rowSpacing READ rowSpacing WRITE setRowSpacing NOTIFY layoutChanged)
    Q_PROPERTY(qreal columnSpacing READ columnSpacing WRITE setColumnSpacing NOTIFY layoutChanged)
    Q_PROPERTY(int rowCount READ rowCount NOTIFY rowCountChanged)

public:
    explicit ColumnGrid(QQuickItem* parent = nullptr);

    int columnCount() const { return m_columnCount; }
    void setColumnCount(int count);
    bool expandCells() const { return m_expandCells; }
    void setExpandCells(bool expand);
    bool equalHeight() const { return m_equalHeight; }
    void setEqualHeight(bool equal);
    qreal rowSpacing() const { return m_rowSpacing; }
    void setRowSpacing(qreal spacing);
    qreal columnSpacing() const { return m_columnSpacing; }
    void setColumnSpacing(qreal spacing);

    // Rows as last laid out.
    int rowCount() const { return m_rowCount; }
    // Width of one cell as last laid out with expandCells (empty cells included); 0 without.
    qreal cellWidth() const { return m_cellWidth; }

signals:
    void layoutChanged();
    void rowCountChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;

private:
    QList<QQuickItem*> cells() const;
    void watch(QQuickItem* child);

    int m_columnCount = 1;
    bool m_expandCells = false;
    bool m_equalHeight = false;
    qreal m_rowSpacing = 0;
    qreal m_columnSpacing = 0;
    int m_rowCount = 0;
    qreal m_cellWidth = 0;
    // Cells whose width or height the grid set; they get their own back when it stops doing so.
    QSet<QQuickItem*> m_widened;
    QSet<QQuickItem*> m_stretched;
};

} // namespace kiosk
