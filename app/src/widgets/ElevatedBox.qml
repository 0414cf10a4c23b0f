pragma ComponentBehavior: Bound
import QtQuick
import Velbrook.Kiosk

// A raised card: the surface colour, rounded corners and a soft grey shadow around it. The child
// fills the box inside the padding; without a width or height the box takes the child's. Size
// limits come from the parent layout (Layout.maximumWidth, ...) as for any item.
//
//   ElevatedBox { padding: 0; Image { ... } }
Item {
    id: box

    default property Item child: null
    property real padding: 16
    property real topPadding: padding
    property real rightPadding: padding
    property real bottomPadding: padding
    property real leftPadding: padding

    implicitWidth: (child ? child.implicitWidth : 0) + leftPadding + rightPadding
    implicitHeight: (child ? child.implicitHeight : 0) + topPadding + bottomPadding

    onChildChanged: {
        if (!child)
            return
        child.parent = contentArea
        child.anchors.fill = contentArea
    }

    // Grey at 0.2 blurred over 8 pixels, 1 pixel wider than the box. The software renderer has no
    // blur, so the shadow is a stack of faint rings, each a pixel wider: where they overlap they add
    // up to the shadow's strength at the box's edge and fade out 10 pixels further.
    Repeater {
        model: 10
        Rectangle {
            required property int index
            readonly property real spread: 1 + index
            x: -spread
            y: -spread
            width: box.width + 2 * spread
            height: box.height + 2 * spread
            radius: 8 + spread
            color: Qt.rgba(0.62, 0.62, 0.62, 0.022)
        }
    }

    Rectangle {
        objectName: "elevatedBoxSurface"
        anchors.fill: parent
        radius: 8
        color: Theme.surface
    }

    Item {
        id: contentArea
        anchors.fill: parent
        anchors.topMargin: box.topPadding
        anchors.rightMargin: box.rightPadding
        anchors.bottomMargin: box.bottomPadding
        anchors.leftMargin: box.leftPadding
    }
}
