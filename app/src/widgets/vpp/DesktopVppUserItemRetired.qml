import QtQuick
import QtQuick.Layouts
import Velbrook.Kiosk

// One retired membership: the organisation and "Retired". Not clickable.
Item {
    id: item

    // {organizationName, inviteUrl}
    required property var organization

    objectName: "vppRetired-" + organization.organizationName
    implicitHeight: 44

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 12

        OverflowingText {
            text: item.organization.organizationName
            font.pixelSize: Theme.bodyLargeSize
            color: Theme.textDark
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
        }

        Text {
            text: Texts.retired
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMediumSize
            font.weight: Font.DemiBold
            color: Theme.attention
            Layout.alignment: Qt.AlignVCenter
        }
    }
}
