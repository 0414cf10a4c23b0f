pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Velbrook.Kiosk

// "Information": release date, version and size, side by side in raised boxes.
ColumnLayout {
    id: information

    required property DesktopFilesetDetailsState detailsState

    objectName: "filesetInformation"
    visible: detailsState.informationItems.length > 0
    spacing: 0

    SectionHeading {
        text: information.detailsState.informationHeading
    }

    Row {
        spacing: 16
        Layout.bottomMargin: 16

        Repeater {
            model: information.detailsState.informationItems

            delegate: ElevatedBox {
                id: entry
                required property var modelData
                required property int index

                objectName: "informationItem" + index
                padding: 8
                width: Math.min(175, implicitWidth)

                RowLayout {
                    spacing: 0

                    Icon {
                        name: entry.modelData.icon
                        size: 24
                        color: Theme.primary
                        Layout.leftMargin: 4
                        Layout.rightMargin: 8
                    }

                    ColumnLayout {
                        spacing: 4
                        Layout.fillWidth: true

                        Text {
                            objectName: "informationLabel"
                            text: entry.modelData.label
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodyMediumSize
                            font.bold: true
                            color: Theme.onSurface
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                        }

                        OverflowingText {
                            objectName: "informationValue"
                            text: entry.modelData.value
                            maxLines: 1
                            Layout.fillWidth: true
                        }
                    }
                }
            }
        }
    }
}
