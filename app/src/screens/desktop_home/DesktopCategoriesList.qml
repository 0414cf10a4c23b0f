pragma ComponentBehavior: Bound
import QtQuick
import Velbrook.Kiosk

// The category tree: scrolls both ways, and every highlight row spans the whole scrollable width.
MultiScrollbar {
    id: list

    required property DesktopHomeScreenState home

    objectName: "categoriesList"
    contentWidth: width + home.sidebarScrollWidth
    contentHeight: Math.max(height, column.height + 44)

    // The rows' natural width beyond the pane is the horizontal scroll extent.
    function measure() {
        list.home.updateHorizontalScrollOffset(column.implicitWidth - list.width)
    }

    Connections {
        target: list.home
        function onHorizontalScrollWidthResetRequested() { Qt.callLater(list.measure) }
    }
    onWidthChanged: Qt.callLater(measure)

    Column {
        id: column
        y: 22
        width: list.width + list.home.sidebarScrollWidth
        onImplicitWidthChanged: Qt.callLater(list.measure)

        Repeater {
            model: list.home.categories
            delegate: DesktopCategoryAccordion {
                tree: list.home.categories
                rowWidth: column.width
            }
        }
    }
}
