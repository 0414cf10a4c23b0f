import QtQuick
import QtQuick.Layouts
import Velbrook.Kiosk

// A section heading of the details page, 32 pixels below what precedes it and 16 above its content.
Text {
    font.family: Theme.fontFamily
    font.pixelSize: Theme.bodyLargeSize
    font.bold: true
    color: Theme.onSurface
    horizontalAlignment: Text.AlignLeft
    Layout.topMargin: 32
    Layout.bottomMargin: 16
    Layout.fillWidth: true
}
