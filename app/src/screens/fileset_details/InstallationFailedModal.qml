import QtQuick
import QtQuick.Layouts
import Velbrook.Kiosk

// The dialog for a failed installation that an administrator must resolve or that a retry may
// fix. Closes with true after "Try Again" (the opener then sends the retry), false otherwise.
// Opened by reportFilesetStatus.
DialogFrame {
    id: modal

    required property string filesetTitle
    property string iconUrl
    property var iconData
    required property var message
    property bool showErrorLabel: true
    property bool retryShown: false

    objectName: "installationFailedModal"
    Accessible.name: Texts.installationFailed
    topPadding: 16
    rightPadding: 16

    DialogCloseIcon {
        Layout.alignment: Qt.AlignRight
        onClicked: Navigator.popRouteOf(modal, false)
    }

    RowLayout {
        spacing: 8
        Layout.rightMargin: 8
        Icon {
            name: "warning--alt"
            size: 32
            color: Theme.error
        }
        Text {
            objectName: "installationFailedTitle"
            text: Texts.installationFailed
            font.family: Theme.fontFamily
            font.pixelSize: Theme.titleLargeSize
            font.weight: Font.DemiBold
            color: Theme.onSurface
        }
    }

    InstallationFailedModalContent {
        filesetTitle: modal.filesetTitle
        iconUrl: modal.iconUrl
        iconData: modal.iconData
        message: modal.message
        showErrorLabel: modal.showErrorLabel
        Layout.topMargin: 20
        Layout.rightMargin: 8
    }

    RowLayout {
        Layout.topMargin: 24
        Layout.rightMargin: 8
        Layout.alignment: Qt.AlignRight
        spacing: 8

        DialogButton {
            objectName: "installationFailedCancel"
            text: Texts.cancel
            onClicked: Navigator.popRouteOf(modal, false)
        }

        DialogButton {
            objectName: "installationFailedTryAgain"
            visible: modal.retryShown
            filled: true
            text: Texts.tryAgain
            onClicked: Navigator.popRouteOf(modal, true)
        }
    }
}
