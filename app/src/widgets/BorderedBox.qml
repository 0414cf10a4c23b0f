pragma ComponentBehavior: Bound
import QtQuick
import Velbrook.Kiosk

// A box with border lines on all sides (rounded corners) or on chosen sides (square corners).
// The child fills the box inside the lines; without a width or height the box takes the child's.
//
//   BorderedBox { borders: [BorderedBox.Bottom]; primaryBorder: true; Label { text: "..." } }
Item {
    id: box

    default property Item child: null
    // The sides that get a line, named by Item's own edge constants (BorderedBox.Top, .Right,
    // .Bottom, .Left); all four when not set.
    property var borders: undefined
    property color backgroundColor: "transparent"
    // Set to override the colour picked by primaryBorder.
    property color borderColor: primaryBorder ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.2) : Theme.tertiary
    property bool primaryBorder: false
    property real borderWidth: 1

    readonly property bool allSides: borders === undefined || borders === null
    readonly property real topLine: hasSide(Item.Top) ? borderWidth : 0
    readonly property real rightLine: hasSide(Item.Right) ? borderWidth : 0
    readonly property real bottomLine: hasSide(Item.Bottom) ? borderWidth : 0
    readonly property real leftLine: hasSide(Item.Left) ? borderWidth : 0

    function hasSide(side) {
        return allSides || borders.indexOf(side) >= 0
    }

    implicitWidth: (child ? child.implicitWidth : 0) + leftLine + rightLine
    implicitHeight: (child ? child.implicitHeight : 0) + topLine + bottomLine

    onChildChanged: {
        if (!child)
            return
        child.parent = contentArea
        child.anchors.fill = contentArea
    }

    Rectangle {
        objectName: "borderedBoxBackground"
        anchors.fill: parent
        color: box.backgroundColor
        radius: box.allSides ? 8 : 0
        border.width: box.allSides ? box.borderWidth : 0
        border.color: box.borderColor
    }

    // Lines of single sides, drawn over the square background.
    Repeater {
        model: box.allSides ? [] : [Item.Top, Item.Right, Item.Bottom, Item.Left]
        Rectangle {
            required property int modelData
            readonly property bool horizontal: modelData === Item.Top || modelData === Item.Bottom
            visible: box.hasSide(modelData)
            color: box.borderColor
            x: modelData === Item.Right ? box.width - box.borderWidth : 0
            y: modelData === Item.Bottom ? box.height - box.borderWidth : 0
            width: horizontal ? box.width : box.borderWidth
            height: horizontal ? box.borderWidth : box.height
        }
    }

    Item {
        id: contentArea
        anchors.fill: parent
        anchors.topMargin: box.topLine
        anchors.rightMargin: box.rightLine
        anchors.bottomMargin: box.bottomLine
        anchors.leftMargin: box.leftLine
    }
}
