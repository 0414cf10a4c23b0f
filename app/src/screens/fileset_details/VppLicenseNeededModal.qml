import QtQuick
import QtQuick.Layouts
import Velbrook.Kiosk

// The dialog for an installation that needs the user to join a VPP organisation. It only informs:
// it opens no link and sends nothing. Closes with false. Opened by reportFilesetStatus.
DialogFrame {
    id: modal

    required property string filesetTitle
    property string iconUrl
    property var iconData
    required property var message // {title, description, note}

    objectName: "vppLicenseNeededModal"
    Accessible.name: modal.message.title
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
            name: "events--alt"
            size: 32
            color: Theme.onSurface
        }
        Text {
            objectName: "vppLicenseNeededTitle"
            text: modal.message.title
            font.family: Theme.fontFamily
            font.pixelSize: Theme.titleLargeSize
            font.weight: Font.DemiBold
            color: Theme.onSurface
        }
    }

    RowLayout {
        spacing: 16
        Layout.topMargin: 20
        Layout.rightMargin: 8
        Layout.maximumWidth: 432

        FilesetIconImage {
            objectName: "failureDialogIcon"
            iconUrl: modal.iconUrl
            iconData: modal.iconData
            Layout.alignment: Qt.AlignTop
        }

        ColumnLayout {
            objectName: "vppLicenseNeededText"
            Layout.fillWidth: true
            Layout.maximumWidth: 432 - 48
            spacing: 24

            FailureDialogParagraph {
                objectName: "vppLicenseNeededHeadline"
                Layout.fillWidth: true
                bold: modal.filesetTitle
                after: modal.message.description
            }

            FailureDialogParagraph {
                objectName: "vppLicenseNeededNote"
                Layout.fillWidth: true
                after: modal.message.note !== undefined ? modal.message.note : ""
            }
        }
    }

    DialogButton {
        objectName: "vppLicenseNeededCancel"
        text: Texts.cancel
        Layout.topMargin: 24
        Layout.rightMargin: 8
        Layout.alignment: Qt.AlignRight
        onClicked: Navigator.popRouteOf(modal, false)
    }
}
