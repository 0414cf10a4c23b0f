pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Velbrook.Kiosk

// The look the type and status controls share: a drop-down on the surface colour with a 1-pixel
// border and rounded corners; entries with an optional 24-pixel icon before their label.
ComboBox {
    id: box

    // Each entry: { label, icon (asset path or ""), value }.
    textRole: "label"
    valueRole: "value"
    implicitHeight: 40
    font.family: Theme.fontFamily
    font.pixelSize: Theme.bodyMediumSize
    // Read out as the filter's current choice ("All Types").
    Accessible.name: displayText

    component EntryRow: Row {
        property string icon
        property string label
        spacing: 8

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            visible: parent.icon !== ""
            // "assets/icons/<name>.svg" → "<name>"
            name: parent.icon.replace(/^assets\/icons\//, "").replace(/\.svg$/, "")
            size: 24
            color: Theme.onSurface
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: parent.label
            font: box.font
            color: Theme.onSurface
            elide: Text.ElideRight
        }
    }

    background: Rectangle {
        radius: 8
        color: Theme.surface
        border.width: 1
        border.color: box.visualFocus ? Theme.primary : Theme.tertiary
    }

    contentItem: Item {
        implicitHeight: 40
        clip: true
        EntryRow {
            x: 8
            width: parent.width - 8
            anchors.verticalCenter: parent.verticalCenter
            icon: box.currentIndex >= 0 ? (box.model[box.currentIndex].icon || "") : ""
            label: box.displayText
        }
    }

    indicator: Icon {
        x: box.width - width - 8
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron--down"
        size: 16
        color: Theme.onSurfaceVariant
    }
    rightPadding: 8 + 16 + 8

    delegate: ItemDelegate {
        id: entry
        required property var modelData
        required property int index
        width: Math.max(box.width, implicitWidth)
        highlighted: box.highlightedIndex === index
        objectName: box.objectName + "Entry" + index
        contentItem: EntryRow {
            icon: entry.modelData.icon || ""
            label: entry.modelData.label
        }
        background: Rectangle {
            color: entry.highlighted || entry.hovered ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.08) : "transparent"
        }
    }

    // The popup's list, as wide as its widest entry.
    component EntryList: ListView {
        clip: true
        implicitWidth: contentItem.childrenRect.width
        implicitHeight: contentHeight
    }

    popup: Popup {
        y: box.height + 4
        width: Math.max(box.width, implicitContentWidth)
        implicitHeight: Math.min(contentItem.implicitHeight + 8, 400)
        padding: 4
        contentItem: EntryList {
            model: box.popup.visible ? box.delegateModel : null
            currentIndex: box.highlightedIndex
        }
        background: Rectangle {
            radius: 8
            color: Theme.surface
            border.width: 1
            border.color: Theme.tertiary
        }
    }
}
