import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velbrook.Kiosk

// "Back" with its arrow, at the left of the information screen's title bar.
AbstractButton {
    id: back

    objectName: "informationBackButton"
    hoverEnabled: true
    leftPadding: 12
    rightPadding: 12
    topPadding: 8
    bottomPadding: 8
    Accessible.name: Texts.back
    Accessible.onPressAction: clicked()

    FocusRing {}

    contentItem: RowLayout {
        spacing: 8

        Icon {
            name: "arrow--left"
            size: 20
            color: "black"
        }

        Text {
            text: Texts.back
            font.family: Theme.fontFamily
            font.pixelSize: Theme.titleMediumSize
            font.weight: Font.DemiBold
            color: "black"
        }
    }

    background: Rectangle {
        radius: 8
        color: "black"
        opacity: back.down ? 0.1 : back.hovered ? 0.05 : 0
    }
}
