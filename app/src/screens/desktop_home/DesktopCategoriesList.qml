pragma ComponentBehavior: Bound
import QtQuick
import Velbrook.Kiosk

// The category tree: scrolls both ways, and every highlight row spans the whole scrollable width.
// One Tab stop: Up/Down move the keyboard's row, Right expands it, Left collapses it, Return or
// Space selects it. The keyboard's row starts at the selected one.
MultiScrollbar {
    id: list

    required property DesktopHomeScreenState home
    property int currentRow: 0

    objectName: "categoriesList"
    activeFocusOnTab: true
    Accessible.role: Accessible.Tree
    Accessible.name: Texts.categories

    onActiveFocusChanged: {
        if (!activeFocus)
            return
        for (let row = 0; row < rows.count; ++row) {
            if (rows.itemAt(row).selected) {
                list.currentRow = row
                return
            }
        }
        list.currentRow = Math.min(list.currentRow, rows.count - 1)
    }
    onCurrentRowChanged: {
        const row = rows.itemAt(currentRow)
        if (!row)
            return
        const view = list.flickable
        if (row.y + column.y < view.contentY)
            view.contentY = row.y + column.y
        else if (row.y + column.y + row.height > view.contentY + view.height)
            view.contentY = row.y + column.y + row.height - view.height
    }

    Keys.onUpPressed: list.currentRow = Math.max(0, list.currentRow - 1)
    Keys.onDownPressed: list.currentRow = Math.min(rows.count - 1, list.currentRow + 1)
    Keys.onRightPressed: {
        const row = rows.itemAt(list.currentRow)
        if (row && row.hasChildren && !row.expanded)
            list.home.categories.toggle(list.currentRow)
    }
    Keys.onLeftPressed: {
        const row = rows.itemAt(list.currentRow)
        if (row && row.hasChildren && row.expanded)
            list.home.categories.toggle(list.currentRow)
    }
    Keys.onReturnPressed: list.home.categories.select(list.currentRow)
    Keys.onEnterPressed: list.home.categories.select(list.currentRow)
    Keys.onSpacePressed: list.home.categories.select(list.currentRow)
    contentWidth: width + home.sidebarScrollWidth
    contentHeight: Math.max(height, column.height + 44)

    // The rows' natural width beyond the pane is the horizontal scroll extent.
    function measure() {
        list.home.updateHorizontalScrollOffset(column.implicitWidth - list.width)
    }

    // Once the layout has settled: the changes of one turn are measured together.
    Timer {
        id: measureLater
        interval: 0
        onTriggered: list.measure()
    }

    Connections {
        target: list.home
        function onHorizontalScrollWidthResetRequested() { measureLater.restart() }
    }
    onWidthChanged: measureLater.restart()

    Column {
        id: column
        y: 22
        width: list.width + list.home.sidebarScrollWidth
        onImplicitWidthChanged: measureLater.restart()

        Repeater {
            id: rows
            model: list.home.categories
            delegate: DesktopCategoryAccordion {
                tree: list.home.categories
                rowWidth: column.width
                keyboardCurrent: list.activeFocus && index === list.currentRow
            }
        }
    }
}
