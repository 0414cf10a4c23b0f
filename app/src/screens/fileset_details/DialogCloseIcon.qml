import QtQuick
import QtQuick.Controls
import Velbrook.Kiosk

// The close icon in the top row of a dialog, 32 pixels.
AbstractButton {
    id: closeIcon
    objectName: "dialogCloseIcon"
    implicitWidth: 32
    implicitHeight: 32
    hoverEnabled: true
    Accessible.name: Texts.close
    Accessible.onPressAction: clicked()

    FocusRing { radius: 19 }

    contentItem: Icon {
        name: "close"
        size: 32
        color: Theme.onSurface
    }

    background: Rectangle {
        radius: 16
        color: Theme.onSurface
        opacity: closeIcon.down ? 0.12 : closeIcon.hovered ? 0.06 : 0
    }
}
