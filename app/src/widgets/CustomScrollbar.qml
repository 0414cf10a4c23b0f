import QtQuick
import QtQuick.Controls
import Velbrook.Kiosk

// A thin scrollbar for one direction of a Flickable: the thumb shows while the view is scrolled,
// hovered or dragged and fades out 600 ms after that ends. Attach it as the view's scrollbar:
//
//   Flickable { ScrollBar.vertical: CustomScrollbar { flickable: view } }
//
// It watches its own view directly, so nested views need no depth filter. `activity` reports what
// the user does (onScroll, onHover, onDrag); `trackVisible` shows the white track under the thumb.
ScrollBar {
    id: bar

    required property Flickable flickable
    property bool trackVisible: false
    readonly property CustomScrollbarState activity: scrollbarActivity

    hoverEnabled: true
    policy: ScrollBar.AsNeeded
    visible: size < 1.0
    minimumSize: 18 / Math.max(1, vertical ? height : width)
    // 2 across the scroll direction, none along it.
    leftPadding: vertical ? 2 : 0
    rightPadding: vertical ? 2 : 0
    topPadding: vertical ? 0 : 2
    bottomPadding: vertical ? 0 : 2

    onHoveredChanged: scrollbarActivity.pointerMoved(hovered)
    onPressedChanged: pressed ? scrollbarActivity.thumbPressed() : scrollbarActivity.thumbReleased()

    Connections {
        target: bar.flickable
        function onMovingVerticallyChanged() {
            if (bar.vertical)
                scrollbarActivity.userScroll(bar.flickable.movingVertically)
        }
        function onMovingHorizontallyChanged() {
            if (!bar.vertical)
                scrollbarActivity.userScroll(bar.flickable.movingHorizontally)
        }
    }

    CustomScrollbarState { id: scrollbarActivity }

    contentItem: Rectangle {
        objectName: bar.vertical ? "verticalScrollbarThumb" : "horizontalScrollbarThumb"
        implicitWidth: 8
        implicitHeight: 8
        radius: 20
        color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b,
                       scrollbarActivity.thumbOpacity)
        opacity: scrollbarActivity.isScrolling || scrollbarActivity.isHovering || scrollbarActivity.isDragging ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 300 } }
    }

    background: Rectangle {
        objectName: bar.vertical ? "verticalScrollbarTrack" : "horizontalScrollbarTrack"
        color: "white"
        opacity: bar.trackVisible ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 300 } }
    }
}
