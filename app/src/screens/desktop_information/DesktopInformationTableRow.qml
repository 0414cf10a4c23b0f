import QtQuick
import QtQuick.Layouts
import Velbrook.Kiosk

// One row of an information table, striped by its position: the first, third, ... row is shaded.
Rectangle {
    id: row

    // {key, label, value}
    required property var modelData
    required property int index

    objectName: "informationRow-" + modelData.key
    implicitHeight: 48
    radius: 8
    color: index % 2 === 0 ? Theme.boxBackground : "transparent"

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 12

        Text {
            text: row.modelData.label
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMediumSize
            color: Theme.onSurfaceVariant
            Layout.preferredWidth: 180
            Layout.maximumWidth: 180
        }

        Text {
            objectName: "informationValue-" + row.modelData.key
            text: row.modelData.value
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMediumSize
            font.weight: 600
            color: Theme.textDark
            Layout.fillWidth: true
        }
    }
}
