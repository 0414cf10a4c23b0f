import QtQuick
import QtQuick.Controls
import Velbrook.Kiosk

// Draws the navigator's routes: pages in a stack view, dialogs as modal popups above it. The
// navigator (C++) decides what is pushed and popped; this item only shows it.
Item {
    id: host

    required property Item homePage
    property var dialogs: [] // { content, popup } per open dialog, oldest first

    StackView {
        id: pages
        anchors.fill: parent
        initialItem: host.homePage
    }

    Component {
        id: dialogRoute

        Popup {
            id: popup

            property bool poppedByNavigator: false

            parent: Overlay.overlay
            anchors.centerIn: parent
            modal: true
            padding: 0
            background: null
            // A stand-in until the dialog's content replaces it; through it the content is
            // created inside the popup's own item, which then owns it.
            contentItem: Item {}
            Overlay.modal: Rectangle {
                color: popup.dim ? Qt.rgba(0, 0, 0, 0.54) : "transparent"
            }
            onClosed: {
                // A dismissible dialog closed by a press outside it or by Escape is popped too.
                if (!poppedByNavigator)
                    Navigator.popRouteOf(contentItem)
                popup.destroy()
            }
        }
    }

    // One Component per destination the navigator opens.
    Component { id: filesetDetailsPage; DesktopFilesetDetailsScreen {} }
    Component { id: informationPage; DesktopInformationScreen {} }
    Component { id: lockedDeviceDialog; DesktopLockedDeviceModalContent {} }
    Component { id: confirmUninstallDialog; ConfirmUninstallDialog {} }
    Component { id: installationFailedDialog; InstallationFailedModal {} }
    Component { id: vppLicenseNeededDialog; VppLicenseNeededModal {} }
    Component { id: notificationDialog; NotificationDialogContent {} }
    Component { id: connectionErrorDialog; ConnectionErrorModal {} }
    Component { id: vppUserDialog; DesktopVppUserDialog {} }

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
            const popup = dialogRoute.createObject(host, {
                dim: dimmed,
                closePolicy: dismissible ? (Popup.CloseOnPressOutside | Popup.CloseOnEscape) : Popup.NoAutoClose
            })
            const content = component.createObject(popup.contentItem.parent, properties)
            popup.contentItem = content
            host.dialogs.push({ content: content, popup: popup })
            popup.open()
            Navigator.routeDrawn(content)
        }

        function onDialogRemoved(content: QtObject) {
            const index = host.dialogs.findIndex(entry => entry.content === content)
            if (index < 0)
                return
            const popup = host.dialogs[index].popup
            host.dialogs.splice(index, 1)
            popup.poppedByNavigator = true
            popup.close()
        }
    }

    Component.onCompleted: {
        Navigator.setComponent(Navigator.FilesetDetailsPage, filesetDetailsPage)
        Navigator.setComponent(Navigator.InformationPage, informationPage)
        Navigator.setComponent(Navigator.LockedDeviceDialog, lockedDeviceDialog)
        Navigator.setComponent(Navigator.ConfirmUninstallDialog, confirmUninstallDialog)
        Navigator.setComponent(Navigator.InstallationFailedDialog, installationFailedDialog)
        Navigator.setComponent(Navigator.VppLicenseNeededDialog, vppLicenseNeededDialog)
        Navigator.setComponent(Navigator.NotificationDialog, notificationDialog)
        Navigator.setComponent(Navigator.ConnectionErrorDialog, connectionErrorDialog)
        Navigator.setComponent(Navigator.VppUserDialog, vppUserDialog)
    }
}
