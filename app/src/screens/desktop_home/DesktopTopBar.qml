import QtQuick
import QtQuick.Layouts
import Velbrook.Kiosk

// The top bar: the brand logo, the number of listed items, the search field and the filters.
RowLayout {
    id: bar

    required property DesktopHomeScreenState home
    required property KioskAppState appState

    implicitHeight: 40
    spacing: 0

    Item {
        Layout.preferredWidth: 231
        Layout.fillHeight: true

        Logo {
            objectName: "topBarLogo"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            height: 42
            width: Math.min(parent.width, implicitWidth)
            appState: bar.appState
        }
    }

    Text {
        Layout.leftMargin: 12
        text: Texts.items
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        font.family: Theme.fontFamily
        font.pixelSize: Theme.titleMediumSize
        color: Theme.onSurface
    }

    Text {
        objectName: "itemsCount"
        Layout.leftMargin: 8
        text: bar.home.isLoading ? "-" : String(bar.home.filteredCount)
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        font.family: Theme.fontFamily
        font.pixelSize: Theme.titleMediumSize
        font.weight: Font.Bold
        color: Theme.primary
    }

    DesktopSearchAndFilters {
        Layout.fillWidth: true
        Layout.fillHeight: true
        home: bar.home
    }

    VppUserDialogButton {
        Layout.leftMargin: 8
    }
}
