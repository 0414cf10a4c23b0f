import QtQuick
import QtQuick.Layouts
import Velbrook.Kiosk

// The large icon, the title, the publisher and the restart notice.
RowLayout {
    id: header

    required property DesktopFilesetDetailsState detailsState

    spacing: 32

    ElevatedBox {
        padding: 0
        Layout.alignment: Qt.AlignTop
        Layout.preferredWidth: 128
        Layout.preferredHeight: 128

        FilesetIconImage {
            objectName: "detailsIcon"
            size: 128
            iconUrl: header.detailsState.iconUrl
            iconData: header.detailsState.iconData
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        spacing: 0

        Text {
            objectName: "detailsTitle"
            Layout.fillWidth: true
            text: header.detailsState.title
            font.family: Theme.fontFamily
            font.pixelSize: Theme.titleLargeSize
            font.bold: true
            color: Theme.onSurface
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        Text {
            objectName: "detailsPublisher"
            visible: text.length > 0
            Layout.topMargin: 8
            Layout.fillWidth: true
            text: header.detailsState.publisher
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMediumSize
            font.weight: 300
            color: Theme.onSurface
            elide: Text.ElideRight
        }

        Rectangle {
            objectName: "rebootNotice"
            visible: header.detailsState.rebootMode.length > 0
            Layout.topMargin: 8
            implicitWidth: rebootRow.implicitWidth + 16
            implicitHeight: rebootRow.implicitHeight + 8
            color: Theme.boxBackground
            border.color: Theme.boxBorder
            border.width: 1
            radius: 8

            RowLayout {
                id: rebootRow
                anchors.centerIn: parent
                spacing: 12

                Icon {
                    name: "reboot--" + (header.detailsState.rebootMode.length > 0 ? header.detailsState.rebootMode : "soft")
                    size: 24
                    color: Theme.textDark
                }

                Text {
                    objectName: "rebootNoticeText"
                    text: header.detailsState.rebootText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyMediumSize
                    font.weight: 300
                    color: Theme.textDark
                }
            }
        }
    }
}
