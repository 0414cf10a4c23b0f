import QtQuick
import QtQuick.Layouts
import Velbrook.Kiosk

// Asks before a fileset is uninstalled; closes with true (confirmed) or false (cancelled). A press
// beside it closes it without an answer. Opened by FilesetActionsState.
DialogFrame {
    id: dialog

    required property string filesetTitle

    objectName: "confirmUninstallDialog"
    Accessible.name: Texts.uninstallConfirmationTitle(dialog.filesetTitle)
    Accessible.description: Texts.uninstallConfirmationQuestion(dialog.filesetTitle)
    topPadding: 40
    bottomPadding: 40

    ConnectionWatcher { id: connection }

    Text {
        objectName: "confirmUninstallTitle"
        text: Texts.uninstallConfirmationTitle(dialog.filesetTitle)
        font.family: Theme.fontFamily
        font.pixelSize: Theme.titleLargeSize
        font.bold: true
        color: Theme.onSurface
        elide: Text.ElideRight
        Layout.fillWidth: true
        Layout.maximumWidth: 560
    }

    Text {
        objectName: "confirmUninstallQuestion"
        text: Texts.uninstallConfirmationQuestion(dialog.filesetTitle)
        wrapMode: Text.Wrap
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodyLargeSize
        color: Theme.onSurfaceVariant
        Layout.topMargin: 16
        Layout.bottomMargin: 32
        Layout.minimumWidth: 480
        Layout.maximumWidth: 560
        Layout.fillWidth: true
    }

    RowLayout {
        Layout.topMargin: 24
        Layout.alignment: Qt.AlignRight
        spacing: 8

        DialogButton {
            objectName: "confirmUninstallCancel"
            text: Texts.cancel
            onClicked: Navigator.popRouteOf(dialog, false)
        }

        DialogButton {
            objectName: "confirmUninstallConfirm"
            text: Texts.uninstall
            accentColor: Theme.error
            // While a connection is down the dialog stays, under the connection error dialog.
            onClicked: if (connection.checkConnection()) Navigator.popRouteOf(dialog, true)
        }
    }
}
