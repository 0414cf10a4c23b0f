import QtQuick
import QtQuick.Controls
import Velbrook.Kiosk

// A view scrollable in both directions with two thin scrollbars, each over a white track strip
// (12 wide at the right, 12 high at the bottom) shown while its scrollbar is in use.
//
//   MultiScrollbar {
//       contentWidth: Math.max(width, list.implicitWidth); contentHeight: list.implicitHeight
//       Column { id: list; ... }
//   }
//
// `flickable` is the view itself (contentX/contentY are its two scroll positions).
Item {
    id: root

    default property alias content: view.flickableData
    property alias flickable: view
    property alias contentWidth: view.contentWidth
    property alias contentHeight: view.contentHeight
    readonly property ScrollbarState verticalState: vState
    readonly property ScrollbarState horizontalState: hState

    ScrollbarState { id: vState }
    ScrollbarState { id: hState }

    Flickable {
        id: view
        objectName: "multiScrollbarView"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: contentItem.childrenRect.width
        contentHeight: contentItem.childrenRect.height

        ScrollBar.vertical: CustomScrollbar {
            id: verticalBar
            flickable: view
            trackVisible: vState.isActive
        }
        ScrollBar.horizontal: CustomScrollbar {
            id: horizontalBar
            flickable: view
            trackVisible: hState.isActive
        }
    }

    Connections {
        target: verticalBar.activity
        function onScroll(value) { vState.setIsScrolling(value) }
        function onHover(value) { vState.setIsHovering(value) }
        function onDrag(value) { vState.setIsDragging(value) }
    }
    Connections {
        target: horizontalBar.activity
        function onScroll(value) { hState.setIsScrolling(value) }
        function onHover(value) { hState.setIsHovering(value) }
        function onDrag(value) { hState.setIsDragging(value) }
    }

    HoverHandler {
        onHoveredChanged: {
            if (hovered)
                return
            verticalBar.activity.pointerLeft()
            horizontalBar.activity.pointerLeft()
        }
    }
}
