import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velbrook.Kiosk

// One waiting invitation: the organisation and "Join". A press anywhere on the row opens the
// invitation link.
AbstractButton {
    id: item

    // {organizationName, inviteUrl}
    required property var organization
    signal join(string url)

    objectName: "vppInvitation-" + organization.organizationName
    implicitHeight: 44
    hoverEnabled: true
    leftPadding: 8
    rightPadding: 8
    Accessible.name: organization.organizationName
    Accessible.description: Texts.join
    Accessible.onPressAction: clicked()
    onClicked: item.join(organization.inviteUrl)

    // "Join", white on the primary colour.
    component JoinBadge: Rectangle {
        implicitWidth: joinText.implicitWidth + 24
        implicitHeight: 28
        radius: 4
        color: Theme.primary
        border.color: Theme.primary

        Text {
            id: joinText
            anchors.centerIn: parent
            text: Texts.join
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMediumSize
            font.weight: Font.DemiBold
            color: "white"
        }
    }

    FocusRing {}

    background: Rectangle {
        radius: 8
        color: item.down ? Theme.boxBackground : item.hovered ? Qt.rgba(0, 0, 0, 0.03) : "transparent"
    }

    contentItem: RowLayout {
        spacing: 12

        OverflowingText {
            text: item.organization.organizationName
            font.pixelSize: Theme.bodyLargeSize
            color: Theme.textDark
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
        }

        JoinBadge {
            Layout.alignment: Qt.AlignVCenter
        }
    }
}
