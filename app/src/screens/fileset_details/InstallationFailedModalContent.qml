import QtQuick
import QtQuick.Layouts
import Velbrook.Kiosk

// The body of the installation-failed dialog: the fileset's icon and what went wrong.
RowLayout {
    id: content

    required property string filesetTitle
    property string iconUrl
    property var iconData
    required property var message // {title, description}
    // "Error:" before the description; not for a plain installation error.
    property bool showErrorLabel: true

    objectName: "installationFailedContent"
    spacing: 16
    Layout.minimumWidth: 432

    FilesetIconImage {
        objectName: "failureDialogIcon"
        iconUrl: content.iconUrl
        iconData: content.iconData
        Layout.alignment: Qt.AlignTop
    }

    ColumnLayout {
        objectName: "installationFailedText"
        Layout.preferredWidth: 350
        Layout.maximumWidth: 350
        spacing: 24

        FailureDialogParagraph {
            objectName: "installationFailedHeadline"
            Layout.fillWidth: true
            before: content.message.title
            bold: content.filesetTitle
        }

        FailureDialogParagraph {
            objectName: "installationFailedReason"
            Layout.fillWidth: true
            bold: content.showErrorLabel ? Texts.error : ""
            after: content.message.description
        }
    }
}
