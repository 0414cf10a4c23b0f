import QtQuick
import QtQuick.Layouts
import Velbrook.Kiosk

// The content of the locked-device and missing-device dialog; it has no buttons and no way out.
// The home screen opens it on a non-dismissible route:
//
//   DesktopLockedDeviceModalContent { isMissing: true }
DialogFrame {
    id: content

    required property bool isMissing

    objectName: "lockedDeviceModalContent"
    Accessible.name: modalState.title
    Accessible.description: modalState.mainText
    implicitWidth: 432 + leftPadding + rightPadding

    LockedDeviceModalState {
        id: modalState
        isMissing: content.isMissing
    }

    RowLayout {
        spacing: 12
        Icon {
            name: modalState.icon
            size: 32
            objectName: "locked-modal-icon"
            color: Theme.primary
        }
        Text {
            objectName: "lockedModalTitle"
            text: modalState.title
            font.family: Theme.fontFamily
            font.pixelSize: Theme.titleLargeSize
            font.bold: true
            color: Theme.onSurface
        }
    }

    Text {
        objectName: "lockedModalMainText"
        text: modalState.mainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignJustify
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodyLargeSize
        color: Theme.onSurfaceVariant
        Layout.topMargin: 16
        Layout.fillWidth: true
    }

    Text {
        objectName: "lockedModalPhone"
        visible: modalState.contactPhone.length > 0
        textFormat: Text.StyledText
        text: modalState.phoneLabel + " <a href=\"tel\">" + modalState.contactPhone + "</a>"
        linkColor: Theme.primary
        wrapMode: Text.Wrap
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodyLargeSize
        color: Theme.onSurfaceVariant
        Layout.topMargin: 12
        Layout.fillWidth: true
        onLinkActivated: modalState.callContactPhone()

        HoverHandler { cursorShape: parent.hoveredLink ? Qt.PointingHandCursor : Qt.ArrowCursor }
    }

    Text {
        objectName: "lockedModalClosingText"
        visible: modalState.closingText.length > 0
        text: modalState.closingText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignJustify
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodyLargeSize
        color: Theme.onSurfaceVariant
        Layout.topMargin: 12
        Layout.fillWidth: true
    }
}
