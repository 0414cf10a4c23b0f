import QtQuick
import QtQuick.Layouts
import Velbrook.Kiosk

// An icon and an underlined value that opens its link when clicked; nothing at all for an empty value.
Item {
    id: link

    required property string value
    // The link the value opens ("tel:..." or "mailto:...").
    required property string uri
    required property string icon
    signal activated()

    visible: value.length > 0
    implicitWidth: row.implicitWidth
    implicitHeight: visible ? row.implicitHeight : 0

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 8

        Icon {
            name: link.icon
            size: 24
            color: Theme.textDark
        }

        OverflowingText {
            objectName: link.objectName + "Text"
            text: link.value
            maxLines: 1
            horizontalAlignment: Text.AlignLeft
            font.underline: true
            color: Theme.textDark
            Layout.fillWidth: true

            MouseArea {
                objectName: link.objectName + "Link"
                // Only over the text itself, not the empty rest of the row.
                width: Math.min(parent.width, parent.implicitWidth)
                height: parent.height
                cursorShape: Qt.PointingHandCursor
                activeFocusOnTab: true
                Accessible.role: Accessible.Link
                Accessible.name: link.value
                Accessible.onPressAction: link.activated()
                Keys.onReturnPressed: link.activated()
                Keys.onSpacePressed: link.activated()
                onClicked: link.activated()

                FocusRing { radius: 4; shown: parent.activeFocus }
            }
        }
    }
}
