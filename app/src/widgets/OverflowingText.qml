import QtQuick
import Velbrook.Kiosk

// Text limited to maxLines lines, cut with an ellipsis; only when it is cut does the pointer over
// it show the full text as a tooltip. The area is maxLines lines high (at most that with
// shrinkToText), also for an empty text.
//
//   OverflowingText { width: 200; text: organizationAddress; maxLines: 6; font.weight: Font.Bold }
Item {
    id: root

    property string text: ""
    property int maxLines: 1
    property bool shrinkToText: false
    property alias horizontalAlignment: label.horizontalAlignment
    property alias font: label.font
    property alias color: label.color
    readonly property alias truncated: label.truncated
    readonly property bool tooltipShown: tip.visible
    // The height of one line of this text in this font.
    readonly property real lineHeight: probe.implicitHeight

    implicitWidth: label.implicitWidth
    implicitHeight: shrinkToText ? Math.min(label.implicitHeight, maxLines * lineHeight) : maxLines * lineHeight

    Text {
        id: probe
        visible: false
        text: root.text.length > 0 ? root.text : " "
        font: label.font
        maximumLineCount: 1
    }

    Text {
        id: label
        objectName: "overflowingTextLabel"
        anchors.fill: parent
        text: root.text
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodyMediumSize
        color: Theme.onSurface
        wrapMode: Text.Wrap
        maximumLineCount: root.maxLines
        elide: Text.ElideRight
    }

    HoverHandler { id: hover; objectName: "overflowingTextHover" }

    KioskToolTip {
        id: tip
        // Below the text, as tooltips are by default; wide texts stay 24 away from the window edges.
        y: root.height + 4
        margins: 24
        text: root.text
        visible: hover.hovered && label.truncated
    }
}
