import QtQuick
import QtQuick.Layouts
import Velbrook.Kiosk

// A section's heading: its icon in the primary colour and its title in bold.
RowLayout {
    id: header

    required property string icon
    required property string title

    spacing: 12

    Icon {
        name: header.icon
        size: 24
        color: Theme.primary
    }

    Text {
        text: header.title
        elide: Text.ElideRight
        font.family: Theme.fontFamily
        font.pixelSize: Theme.titleMediumSize
        font.weight: Font.Bold
        color: Theme.textDark
        Layout.fillWidth: true
    }
}
