pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Velbrook.Kiosk

// The filtered catalogue in a responsive grid: only the visible items exist, so a catalogue of
// thousands costs what a screenful costs.
Item {
    id: list

    required property DesktopHomeScreenState home

    readonly property int columns: width < 768 ? 1 : width < 1024 ? 2 : width < 1664 ? 3 : 4
    // Four columns stop growing at this width.
    readonly property real maximumGridWidth: columns === 4 ? 1668 : Infinity
    readonly property real gridWidth: Math.max(0, Math.min(width - 24, maximumGridWidth))
    readonly property int spacing: 16
    // The items share one height: padding, the icon row and a description box of two lines.
    readonly property real itemHeight: 1 + 8 + 54 + Math.max(52, 8 + Math.ceil(2 * bodyMedium.lineSpacing) + 8) + 8 + 1

    LoadingIndicator {
        objectName: "filesetsLoading"
        anchors.centerIn: parent
        visible: list.home.isLoading
    }

    FontMetrics {
        id: bodyMedium
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodyMediumSize
    }

    GridView {
        id: grid
        objectName: "filesetGrid"
        visible: !list.home.isLoading && count > 0
        anchors { top: parent.top; bottom: parent.bottom }
        x: Math.round((list.width - 24 - list.gridWidth) / 2)
        width: cellWidth * list.columns
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // Items let go are offered to the rows that come next, which they follow through their
        // bindings. Qt 6.4's GridView still makes new ones while scrolling (its ListView does hand
        // them over), hence the cache buffer below.
        reuseItems: true
        // A row beyond each edge is made ahead, asynchronously: the window's incubation builds it
        // between frames, and a frame that scrolls it in only moves it. (Qt's default, 320 pixels,
        // keeps over two rows alive each side, which every search and reload updates too.)
        cacheBuffer: cellHeight
        model: list.home.filesets
        // One Tab stop: the arrow keys move between the cards, Return opens the details page, and
        // Tab goes on to the current card's actions.
        activeFocusOnTab: true
        keyNavigationEnabled: true
        Accessible.role: Accessible.List
        Accessible.name: Texts.catalogue
        Keys.onReturnPressed: if (currentItem) list.home.pushDetailPage(currentItem.filesetRevisionId)
        Keys.onEnterPressed: if (currentItem) list.home.pushDetailPage(currentItem.filesetRevisionId)
        cellWidth: Math.floor((list.gridWidth + list.spacing) / list.columns)
        cellHeight: list.itemHeight + list.spacing

        // The items take their fileset from a role rather than by their index: an index shifts
        // whenever rows above leave or come, and the actions control would be rebuilt for it.
        // An item whose row has left waits, kept by the view for another row, without a row
        // (index -1) and outside the content: hidden, it is no card of the window's nor of a
        // screen reader's.
        delegate: FilesetItem {
            required property int index
            visible: index >= 0
            current: GridView.isCurrentItem
            keyboardCurrent: GridView.isCurrentItem && grid.activeFocus
            width: grid.cellWidth - list.spacing
            height: grid.cellHeight - list.spacing
            onTapped: filesetRevisionId => list.home.pushDetailPage(filesetRevisionId)
            onLocked: list.home.showLockedModal()
        }

        ScrollBar.vertical: CustomScrollbar { flickable: grid }
    }

    // Nothing matches (or nothing is offered).
    Item {
        objectName: "noSearchResults"
        visible: !list.home.isLoading && grid.count === 0
        width: parent.width - 24
        height: Math.max(0, (list.Window.window ? list.Window.window.height : list.height) - 250)

        Column {
            anchors.centerIn: parent
            spacing: 0

            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "search--locate"
                size: 48
                color: Theme.secondary
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                topPadding: 8
                text: Texts.noSearchResultsFound
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyLargeSize
                font.weight: Font.Bold
                color: Theme.onSurface
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                topPadding: 16
                text: Texts.noItemsMatchYourSearch
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySmallSize
                color: Theme.onSurfaceVariant
            }
        }
    }
}
