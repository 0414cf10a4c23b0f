import QtQuick
import QtQuick.Layouts
import Velbrook.Kiosk

// What the VPP popover shows while there is neither an invitation nor a retired membership.
Item {
    objectName: "vppDialogEmpty"
    implicitWidth: 200
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        width: 200
        anchors.centerIn: parent
        spacing: 8

        Icon {
            objectName: "noVppInvitationsIcon"
            name: "table-of-contents"
            size: 48
            color: Theme.onSurfaceVariant
            Layout.alignment: Qt.AlignHCenter
        }

        Text {
            text: Texts.noPendingInvitations
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyLargeSize
            font.weight: Font.Bold
            color: Theme.textDark
            Layout.fillWidth: true
        }

        Text {
            text: Texts.noPendingInvitesForOrganizations
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMediumSize
            color: Theme.onSurfaceVariant
            Layout.fillWidth: true
        }
    }
}
