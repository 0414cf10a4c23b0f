import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import Velbrook.Kiosk

// The VPP invitations popover, under the top bar's button: 72 below the top and 20 from the right
// edge of the window. It covers the window without dimming it, so a press beside the card closes it.
Item {
    id: dialog

    objectName: "vppUserDialog"
    Accessible.role: Accessible.Dialog
    Accessible.name: Texts.organizations
    implicitWidth: Window.width
    implicitHeight: Window.height

    VppInvitesView { id: invites }

    MouseArea {
        objectName: "vppDialogBarrier"
        anchors.fill: parent
        onPressed: Navigator.popRouteOf(dialog)
    }

    ElevatedBox {
        objectName: "vppDialogCard"
        x: dialog.width - width - 20
        y: 72
        width: 390
        height: 360
        padding: 0

        // Presses on the card stay on the card.
        MouseArea {
            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 16
                spacing: 12

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8

                    Text {
                        text: Texts.organizations
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.titleMediumSize
                        font.weight: Font.DemiBold
                        color: Theme.textDark
                        Layout.fillWidth: true
                    }

                    DialogCloseIcon {
                        objectName: "vppDialogClose"
                        implicitWidth: 28
                        implicitHeight: 28
                        onClicked: Navigator.popRouteOf(dialog)
                    }
                }

                Text {
                    objectName: "vppLicenceNotice"
                    visible: !invites.isEmpty
                    text: Texts.licensedItemsNeedRegistration
                    wrapMode: Text.Wrap
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyMediumSize
                    color: Theme.onSurfaceVariant
                    Layout.fillWidth: true
                }

                Rectangle {
                    visible: !invites.isEmpty
                    color: Theme.secondary
                    Layout.fillWidth: true
                    Layout.preferredHeight: 1
                }

                ListView {
                    objectName: "vppList"
                    visible: !invites.isEmpty
                    clip: true
                    spacing: 4
                    boundsBehavior: Flickable.StopAtBounds
                    model: invites.entries
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                    // The invitations first, then the retired memberships.
                    delegate: Loader {
                        id: row
                        required property var modelData
                        required property int index
                        width: ListView.view.width
                        sourceComponent: index < invites.invitations.length ? invitationRow : retiredRow

                        Component {
                            id: invitationRow
                            DesktopVppUserItem {
                                organization: row.modelData
                                onJoin: url => invites.join(url)
                            }
                        }

                        Component {
                            id: retiredRow
                            DesktopVppUserItemRetired { organization: row.modelData }
                        }
                    }
                }

                DesktopVppUserDialogEmpty {
                    visible: invites.isEmpty
                    Layout.alignment: Qt.AlignHCenter
                    Layout.fillHeight: true
                }
            }
        }
    }
}
