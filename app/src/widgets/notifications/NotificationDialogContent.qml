import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import Velbrook.Kiosk

// One administrator notification in full: title row, author, body, and the buttons that
// showNotification (C++) chose. Closes with its own buttons only.
DialogFrame {
    id: dialog

    property string title
    property string author
    property string body
    property var actions: [] // {kind: "ok" | "close" | "openLink", text, url}

    objectName: "notificationDialog"
    Accessible.name: dialog.title
    // Escape does what the close icon does.
    Keys.onEscapePressed: Navigator.popRouteOf(dialog)
    width: 470
    implicitWidth: 470
    spacing: 8

    NotificationDialogTitle {
        id: titleRow
        title: dialog.title
        Layout.fillWidth: true
        onCloseClicked: Navigator.popRouteOf(dialog)
    }

    OverflowingText {
        id: authorText
        objectName: "notificationDialogAuthor"
        text: dialog.author
        maxLines: 1
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodyMediumSize
        font.italic: true
        color: Theme.secondary
        Layout.fillWidth: true
    }

    // The body scrolls when the dialog would not fit the window otherwise.
    Flickable {
        id: bodyView
        objectName: "notificationDialogBodyView"
        readonly property real otherRowsHeight: dialog.topPadding + dialog.bottomPadding + titleRow.implicitHeight
                                                + authorText.implicitHeight + buttonRow.implicitHeight
                                                + 3 * dialog.spacing + Layout.topMargin + buttonRow.Layout.topMargin
        // The window less a margin of 24 above and below the dialog.
        readonly property real availableHeight: (dialog.Window.height > 0 ? dialog.Window.height : 600) - 48 - otherRowsHeight
        implicitHeight: Math.max(0, Math.min(bodyText.implicitHeight, availableHeight))
        contentHeight: bodyText.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick
        Layout.fillWidth: true
        Layout.topMargin: 8
        // Measured at the full width, so that the room made for the scrollbar cannot undo it.
        // Fractions of a pixel from text layout do not count as overflow.
        readonly property bool scrolls: fullWidthBody.implicitHeight > availableHeight + 1
        ScrollBar.vertical: ScrollBar { policy: bodyView.scrolls ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }

        Text {
            id: fullWidthBody
            visible: false
            width: bodyView.width
            text: bodyText.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: bodyText.font
        }

        Text {
            id: bodyText
            objectName: "notificationDialogBody"
            width: bodyView.width - (bodyView.scrolls ? 16 : 0)
            text: dialog.body
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignJustify
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMediumSize
            color: Theme.onSurface
        }
    }

    RowLayout {
        id: buttonRow
        objectName: "notificationDialogButtons"
        spacing: 8
        Layout.topMargin: 16
        // "OK" alone is centred; a row with a link sits on the right.
        Layout.alignment: dialog.actions.length === 1 ? Qt.AlignHCenter : Qt.AlignRight

        Repeater {
            model: dialog.actions

            DialogButton {
                id: action
                required property var modelData
                objectName: "notificationDialogAction-" + modelData.kind
                text: modelData.text
                filled: modelData.kind !== "close"
                accentColor: filled ? Theme.primary : Theme.secondary
                labelColor: filled ? "white" : Theme.onSurface
                // "Close" is white with an outline in the secondary colour.
                background: Rectangle {
                    implicitHeight: 38
                    radius: 8
                    color: action.filled ? (action.down ? Qt.darker(action.accentColor, 1.15) : action.accentColor)
                                         : (action.down ? Qt.darker("white", 1.12) : action.hovered ? Qt.darker("white", 1.04) : "white")
                    border.width: action.filled ? 0 : 1
                    border.color: action.accentColor
                }
                Layout.minimumWidth: 115
                Layout.minimumHeight: 38
                onClicked: {
                    if (modelData.kind === "openLink")
                        UrlOpener.openUrl(dialog, modelData.url)
                    else
                        Navigator.popRouteOf(dialog)
                }
            }
        }
    }
}
