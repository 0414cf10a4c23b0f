import QtQuick
import QtQuick.Layouts
import Velbrook.Kiosk

// A warning banner: the warning colours, a 16-pixel warning icon and the text.
//
//   YellowErrorMessage { text: Texts.clientConnectionFailed }
Rectangle {
    id: message

    required property string text

    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 16
    color: Theme.warningBackground
    border.color: Theme.warningBorder
    border.width: 1
    radius: 8

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 8

        Icon {
            name: "warning--alt"
            color: Theme.warning
            size: 16
            Layout.alignment: Qt.AlignVCenter
        }

        Text {
            objectName: "yellowErrorMessageText"
            Layout.fillWidth: true
            text: message.text
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMediumSize
            color: Theme.textDark
        }
    }
}
