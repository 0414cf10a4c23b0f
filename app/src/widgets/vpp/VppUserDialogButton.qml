import QtQuick
import QtQuick.Controls
import Velbrook.Kiosk

// The top bar's button for the VPP invitations popover; a dot marks waiting invitations (retired
// memberships alone give none).
AbstractButton {
    id: button

    objectName: "vppUserDialogButton"
    implicitWidth: 40
    implicitHeight: 40
    hoverEnabled: true
    Accessible.name: Texts.organizations
    Accessible.onPressAction: clicked()
    onClicked: invites.openDialog()

    FocusRing {}

    VppInvitesView { id: invites }

    background: BorderedBox {
        backgroundColor: button.down ? Theme.boxBackground
                                     : button.hovered ? Qt.rgba(0, 0, 0, 0.03) : "transparent"
    }

    contentItem: Item {
        Icon {
            anchors.centerIn: parent
            name: "events--alt"
            size: 24
            color: Theme.textDark
        }

        Rectangle {
            objectName: "vppBadge"
            visible: invites.hasInvitations
            width: 8
            height: 8
            radius: 4
            color: Theme.attention
            x: button.width - width - 4
            y: 4
        }
    }
}
