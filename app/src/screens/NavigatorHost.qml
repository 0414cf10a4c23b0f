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

    function pushPage(component, properties) {
        return pages.push(component, properties)
    }

    // Pages leave from the top only: dialogs above a page are modal.
    function popPage(item) {
        if (item && pages.currentItem === item)
            pages.pop()
    }

    function openDialog(component, properties, dismissible, dimmed) {
        const popup = dialogRoute.createObject(host, {
            dim: dimmed,
            closePolicy: dismissible ? (Popup.CloseOnPressOutside | Popup.CloseOnEscape) : Popup.NoAutoClose
        })
        const content = component.createObject(popup.contentItem.parent, properties)
        popup.contentItem = content
        dialogs.push({ content: content, popup: popup })
        popup.open()
        return content
    }

    function closeDialog(content) {
        const index = dialogs.findIndex(entry => entry.content === content)
        if (index < 0)
            return
        const popup = dialogs[index].popup
        dialogs.splice(index, 1)
        popup.poppedByNavigator = true
        popup.close()
    }

    Component.onCompleted: Navigator.attachHost(host)
}
