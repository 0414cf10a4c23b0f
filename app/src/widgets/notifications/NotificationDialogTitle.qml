import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velbrook.Kiosk

// The top row of a notification dialog: the notification icon, the title (two lines at most,
// the full title as a tooltip when cut) and the close icon.
RowLayout {
    id: row

    property string title

    signal closeClicked()

    spacing: 12

    Icon {
        name: "notification"
        size: 24
        color: Theme.primary
        Layout.alignment: Qt.AlignTop
    }

    OverflowingText {
        objectName: "notificationDialogTitle"
        text: row.title
        maxLines: 2
        shrinkToText: true
        font.family: Theme.fontFamily
        font.pixelSize: 20
        font.weight: 600
        color: Theme.onSurface
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
    }

    AbstractButton {
        id: closeButton
        objectName: "notificationDialogClose"
        implicitWidth: 24
        implicitHeight: 24
        hoverEnabled: true
        Accessible.name: Texts.close
        Accessible.onPressAction: clicked()
        Layout.alignment: Qt.AlignTop
        onClicked: row.closeClicked()

        FocusRing { radius: 15 }

        contentItem: Icon {
            name: "close"
            size: 24
            color: Theme.onSurface
        }
        background: Rectangle {
            radius: 12
            color: Theme.onSurface
            opacity: closeButton.down ? 0.12 : closeButton.hovered ? 0.06 : 0
        }
    }
}
