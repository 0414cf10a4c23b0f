import QtQuick
import QtQuick.Controls
import Velbrook.Kiosk

// A dialog's button: outlined (the default) or filled, 8-pixel corners, the label in the body-medium
// style padded 24 left and right and 8 above and below.
//
//   DialogButton { text: Texts.cancel; onClicked: Navigator.popRouteOf(this, false) }
//   DialogButton { text: Texts.tryAgain; filled: true }
//   DialogButton { text: Texts.uninstall; accentColor: Theme.error }
Button {
    id: button

    property bool filled: false
    // The outline and label of an outlined button, the fill of a filled one.
    property color accentColor: filled ? Theme.primary : Theme.outline
    property color labelColor: filled ? "white" : (accentColor === Theme.outline ? Theme.primary : accentColor)

    leftPadding: 24
    rightPadding: 24
    topPadding: 8
    bottomPadding: 8
    hoverEnabled: true
    Accessible.name: text
    Accessible.onPressAction: clicked()

    FocusRing {}

    contentItem: Text {
        text: button.text
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodyMediumSize
        font.weight: Font.Medium
        color: button.labelColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        implicitHeight: 36
        radius: 8
        color: button.filled ? (button.down ? Qt.darker(button.accentColor, 1.15) : button.accentColor)
                             : (button.down ? Qt.rgba(button.labelColor.r, button.labelColor.g, button.labelColor.b, 0.12)
                                            : button.hovered ? Qt.rgba(button.labelColor.r, button.labelColor.g, button.labelColor.b, 0.06)
                                                             : "transparent")
        border.width: button.filled ? 0 : 1
        border.color: button.accentColor
    }
}
