import QtQuick
import QtQuick.Layouts
import Velbrook.Kiosk

// The dialog that a press opens instead of its action while a connection is down. It closes itself
// once the session reports both connections up again. Opened by checkConnection (C++).
DialogFrame {
    id: modal

    objectName: "connectionErrorModal"
    Accessible.name: Texts.connectionError
    Accessible.description: modalState.text
    implicitWidth: Math.min(432, message.implicitWidth) + leftPadding + rightPadding

    ConnectionErrorModalState { id: modalState }

    RowLayout {
        spacing: 12
        Icon {
            name: "warning--alt"
            size: 32
            color: Theme.warning
        }
        Text {
            text: Texts.connectionError
            font.family: Theme.fontFamily
            font.pixelSize: Theme.titleLargeSize
            font.bold: true
            color: Theme.onSurface
        }
    }

    Text {
        id: message
        objectName: "connectionErrorText"
        text: modalState.text
        wrapMode: Text.Wrap
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodyLargeSize
        color: Theme.onSurfaceVariant
        Layout.topMargin: 16
        Layout.fillWidth: true
        Layout.maximumWidth: 432
    }

    DialogButton {
        objectName: "connectionErrorOk"
        text: modalState.okText
        Layout.topMargin: 24
        Layout.alignment: Qt.AlignRight
        onClicked: Navigator.popRouteOf(modal)
    }
}
