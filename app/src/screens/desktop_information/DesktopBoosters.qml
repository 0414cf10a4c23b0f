import QtQuick
import QtQuick.Layouts
import Velbrook.Kiosk

// The configured boosters, numbered; a note when there are none.
ColumnLayout {
    id: boosters

    // "1. host:port", ...
    property var addresses: []

    objectName: "boosters"
    spacing: 8
    Layout.fillWidth: true

    Text {
        objectName: "noBoosters"
        visible: boosters.addresses.length === 0
        text: Texts.boostersNotConfigured
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodyMediumSize
        color: Theme.onSurfaceVariant
        // Centred across the section, also where the text is as wide as the section or wraps.
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        Layout.fillWidth: true
        Layout.topMargin: 8
        Layout.bottomMargin: 8
    }

    Repeater {
        model: boosters.addresses

        Text {
            required property string modelData
            required property int index
            objectName: "booster-" + index
            text: modelData
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMediumSize
            font.weight: 600
            color: Theme.textDark
            Layout.fillWidth: true
        }
    }
}
