import QtQuick
import QtQuick.Controls
import Velbrook.Kiosk

// The left pane: the category tree (a progress indicator while the catalogue loads) and, at its
// foot, the "Device Info" entry.
Item {
    id: sidebar

    required property DesktopHomeScreenState home

    Loader {
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: deviceInfo.top }
        sourceComponent: sidebar.home.isLoading ? loading : tree
    }

    Component {
        id: loading
        Item {
            LoadingIndicator {
                objectName: "sidebarLoading"
                anchors.centerIn: parent
            }
        }
    }

    Component {
        id: tree
        DesktopCategoriesList {
            home: sidebar.home
        }
    }

    AbstractButton {
        id: deviceInfo
        objectName: "deviceInfoEntry"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 1 + 16 + infoRow.height + 24
        hoverEnabled: true
        Accessible.name: Texts.deviceInfo
        Accessible.onPressAction: clicked()
        onClicked: sidebar.home.pushInformationScreen()

        background: Rectangle {
            color: deviceInfo.pressed ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.12)
                 : deviceInfo.hovered ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.04)
                 : "transparent"
        }

        HoverHandler { cursorShape: Qt.PointingHandCursor }

        FocusRing {
            anchors.margins: 3
            radius: 4
        }

        Rectangle {
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: 1
            color: Theme.boxBorder
        }

        Row {
            id: infoRow
            x: 24
            y: 1 + 16
            spacing: 8

            Icon {
                objectName: "information-button"
                anchors.verticalCenter: parent.verticalCenter
                name: "information"
                size: 24
                color: Theme.primary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: Texts.deviceInfo
                font.family: Theme.fontFamily
                font.pixelSize: Theme.titleMediumSize
                color: Theme.onSurface
            }
        }
    }
}
