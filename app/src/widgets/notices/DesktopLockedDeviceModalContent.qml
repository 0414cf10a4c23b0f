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
    implicitWidth: 432 + leftPadding + rightPadding

    LockedDeviceModalState {
        id: state
        isMissing: content.isMissing
    }

    RowLayout {
        spacing: 12
        Icon {
            name: state.icon
            size: 32
            color: Theme.colors.primary
            Accessible.role: Accessible.Graphic
            Accessible.name: "locked-modal-icon"
        }
        Text {
            objectName: "lockedModalTitle"
            text: state.title
            font.family: Theme.fontFamily
            font.pixelSize: Theme.textSizes.titleLarge
            font.bold: true
            color: Theme.colors.onSurface
        }
    }

    Text {
        objectName: "lockedModalMainText"
        text: state.mainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignJustify
        font.family: Theme.fontFamily
        font.pixelSize: Theme.textSizes.bodyLarge
        color: Theme.colors.onSurfaceVariant
        Layout.topMargin: 16
        Layout.fillWidth: true
    }

    Text {
        objectName: "lockedModalPhone"
        visible: state.contactPhone.length > 0
        textFormat: Text.StyledText
        text: state.phoneLabel + " <a href=\"tel\">" + state.contactPhone + "</a>"
        linkColor: Theme.colors.primary
        wrapMode: Text.Wrap
        font.family: Theme.fontFamily
        font.pixelSize: Theme.textSizes.bodyLarge
        color: Theme.colors.onSurfaceVariant
        Layout.topMargin: 12
        Layout.fillWidth: true
        onLinkActivated: state.callContactPhone()

        HoverHandler { cursorShape: parent.hoveredLink ? Qt.PointingHandCursor : Qt.ArrowCursor }
    }

    Text {
        objectName: "lockedModalClosingText"
        visible: state.closingText.length > 0
        text: state.closingText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignJustify
        font.family: Theme.fontFamily
        font.pixelSize: Theme.textSizes.bodyLarge
        color: Theme.colors.onSurfaceVariant
        Layout.topMargin: 12
        Layout.fillWidth: true
    }
}
