import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Velbrook.Kiosk

// Draws the navigator's routes: pages in a stack view, dialogs as modal popups above it. The
// navigator (C++) decides what is pushed and popped; this item only shows it.
//
// A dialog holds the keyboard while it is open: it takes the focus (its first control, or the
// dialog itself when it has none), Tab stays inside it, and when it closes the focus goes back to
// the control that had it before. Escape closes what a press beside it closes; a dialog without
// that (the locked-device one) swallows Escape and every other key.
Item {
    id: host

    required property Item homePage
    property var dialogs: [] // { content, popup } per open dialog, oldest first
    property int dialogCount: 0 // dialogs.length, as a property bindings follow

    // Screen readers list only the open dialog, as the keyboard reaches only it.
    ModalBlockedArea {
        anchors.fill: parent
        blocked: host.dialogCount > 0
        Accessible.role: Accessible.Pane // makes the area a node of the tree

        StackView {
            id: pages
            anchors.fill: parent
            initialItem: host.homePage
        }
    }

    // Back from a pushed page: Alt+Left anywhere, Backspace where no text field takes it.
    Shortcut {
        sequences: ["Alt+Left", "Backspace"]
        enabled: pages.depth > 1 && host.dialogCount === 0
        onActivated: Navigator.pop()
    }

    Component {
        id: dialogRoute

        Popup {
            id: popup

            property bool poppedByNavigator: false
            // The control that had the focus when the dialog opened, and whether that was keyboard
            // focus (then the focus ring comes back with it).
            property Item opener: null
            property bool openedByKeyboard: false

            parent: Overlay.overlay
            anchors.centerIn: parent
            modal: true
            focus: true
            padding: 0
            background: null
            // A stand-in until the dialog's content replaces it; through it the content is
            // created inside the popup's own item, which then owns it.
            contentItem: Item {}
            // Drawn only while the popup dims (a modal popup that does not still blocks the rest).
            Overlay.modal: Rectangle {
                color: Qt.rgba(0, 0, 0, 0.54)
            }
            onClosed: {
                // A dismissible dialog closed by a press outside it or by Escape is popped too.
                if (!poppedByNavigator)
                    Navigator.popRouteOf(contentItem)
                if (opener && opener.visible && opener.enabled)
                    opener.forceActiveFocus(openedByKeyboard ? Qt.TabFocusReason : Qt.OtherFocusReason)
                popup.destroy()
            }
        }
    }

    // The first control of the dialog that Tab would reach; the dialog itself when it has none, so
    // that keys still end there.
    function focusFirstControl(popup) {
        const reason = popup.openedByKeyboard ? Qt.TabFocusReason : Qt.OtherFocusReason
        const first = popup.contentItem.nextItemInFocusChain(true)
        for (let item = first; item; item = item.parent) {
            if (item === popup.contentItem) {
                first.forceActiveFocus(reason)
                return
            }
        }
        popup.contentItem.forceActiveFocus(reason)
    }

    Connections {
        target: Navigator

        function onPageRequested(component: Component, properties: var) {
            Navigator.routeDrawn(pages.push(component, properties))
        }

        // Pages leave from the top only: dialogs above a page are modal.
        function onPageRemoved(content: QtObject) {
            if (pages.currentItem === content)
                pages.pop()
        }

        function onDialogRequested(component: Component, properties: var, dismissible: bool, dimmed: bool) {
            const opener = host.Window.activeFocusItem
            const popup = dialogRoute.createObject(host, {
                dim: dimmed,
                closePolicy: dismissible ? (Popup.CloseOnPressOutside | Popup.CloseOnEscape) : Popup.NoAutoClose,
                opener: opener,
                openedByKeyboard: opener !== null && opener.visualFocus === true
            })
            const content = component.createObject(popup.contentItem.parent, properties)
            popup.contentItem = content
            // The popup's "opened" signal hides behind its property of that name here.
            popup.openedChanged.connect(() => {
                if (popup.opened)
                    host.focusFirstControl(popup)
            })
            host.dialogs.push({ content: content, popup: popup })
            host.dialogCount = host.dialogs.length
            popup.open()
            Navigator.routeDrawn(content)
        }

        function onDialogRemoved(content: QtObject) {
            const index = host.dialogs.findIndex(entry => entry.content === content)
            if (index < 0)
                return
            const popup = host.dialogs[index].popup
            host.dialogs.splice(index, 1)
            host.dialogCount = host.dialogs.length
            popup.poppedByNavigator = true
            popup.close()
        }
    }

    // The file that draws each destination the navigator opens. Each is compiled when it is first
    // opened, so the start compiles only the home screen.
    Component.onCompleted: {
        const files = [
            [Navigator.FilesetDetailsPage, "desktop_fileset_details/DesktopFilesetDetailsScreen.qml"],
            [Navigator.InformationPage, "desktop_information/DesktopInformationScreen.qml"],
            [Navigator.LockedDeviceDialog, "../widgets/notices/DesktopLockedDeviceModalContent.qml"],
            [Navigator.ConfirmUninstallDialog, "fileset_details/ConfirmUninstallDialog.qml"],
            [Navigator.InstallationFailedDialog, "fileset_details/InstallationFailedModal.qml"],
            [Navigator.VppLicenseNeededDialog, "fileset_details/VppLicenseNeededModal.qml"],
            [Navigator.NotificationDialog, "../widgets/notifications/NotificationDialogContent.qml"],
            [Navigator.ConnectionErrorDialog, "../widgets/notices/ConnectionErrorModal.qml"],
            [Navigator.VppUserDialog, "../widgets/vpp/DesktopVppUserDialog.qml"]
        ]
        for (const [destination, file] of files)
            Navigator.setComponentFile(destination, Qt.resolvedUrl(file))
    }
}
