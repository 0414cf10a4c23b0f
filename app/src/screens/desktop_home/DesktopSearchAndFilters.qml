import QtQuick
import QtQuick.Layouts
import Velbrook.Kiosk

// The search field and the two filter controls, right-aligned, each in a 167-pixel slot.
Item {
    id: filters

    required property DesktopHomeScreenState home

    readonly property int slotWidth: 167

    implicitHeight: 40

    Row {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        SearchField {
            width: filters.slotWidth
            home: filters.home
        }
        TypeFilter {
            width: filters.slotWidth
            home: filters.home
        }
        StatusFilter {
            width: filters.slotWidth
            home: filters.home
        }
    }
}
