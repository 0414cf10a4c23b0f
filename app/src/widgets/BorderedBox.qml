import QtQuick
import Velbrook.Kiosk

// A box with border lines on all sides (rounded corners) or on chosen sides (square corners).
// The child fills the box inside the lines; without a width or height the box takes the child's.
//
//   BorderedBox { borders: [BorderedBox.Bottom]; primaryBorder: true; Label { text: "..." } }
Item {
    id: box

    enum Side { Top, Right, Bottom, Left }

    default property Item child: null
    // The sides that get a line; all four when not set.
    property var borders: undefined
    property color backgroundColor: "transparent"
    // Set to override the colour picked by primaryBorder.
    property color borderColor: primaryBorder ? Qt.rgba(Theme.colors.primary.r, Theme.colors.primary.g, Theme.colors.primary.b, 0.2) : Theme.colors.tertiary
    property bool primaryBorder: false
    property real borderWidth: 1

    readonly property bool allSides: borders === undefined || borders === null
    readonly property real topLine: hasSide(BorderedBox.Top) ? borderWidth : 0
    readonly property real rightLine: hasSide(BorderedBox.Right) ? borderWidth : 0
    readonly property real bottomLine: hasSide(BorderedBox.Bottom) ? borderWidth : 0
    readonly property real leftLine: hasSide(BorderedBox.Left) ? borderWidth : 0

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
        model: box.allSides ? 0 : 4
        Rectangle {
            required property int index
            readonly property bool horizontal: index === BorderedBox.Top || index === BorderedBox.Bottom
            visible: box.hasSide(index)
            color: box.borderColor
            x: index === BorderedBox.Right ? box.width - box.borderWidth : 0
            y: index === BorderedBox.Bottom ? box.height - box.borderWidth : 0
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
