pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velbrook.Kiosk

// Draws the engine's snack bar messenger: the shown bar floats at the bottom of the window,
// above pages and dialogs. Place it once, in the root screen.
Item {
    id: host

    // What the bar shows; kept while it fades out after the messenger moved on.
    property string shownText: ""
    property bool shownError: false
    // The bar is built when the first message comes: most runs show none, and the start draws
    // its first frame sooner without it.
    property Popup barPopup: null

    function takeCurrent() {
        if (!SnackBarMessenger.showing)
            return
        if (!host.barPopup)
            host.barPopup = barComponent.createObject(host)
        host.shownText = SnackBarMessenger.text
        host.shownError = SnackBarMessenger.isError
    }

    Connections {
        target: SnackBarMessenger
        function onCurrentChanged() { host.takeCurrent() }
    }
    Component.onCompleted: takeCurrent()

    // A popup of its own, stacked above the dialogs' popups: a modal dialog blocks presses on
    // everything below it, and the bar's close icon must stay usable.
    Component {
        id: barComponent
        Popup {
            id: bar
            objectName: "snackBarPopup"

            // The layouts' colours for success and failure.
            readonly property color tint: host.shownError ? Theme.error : Theme.success

            // The window's overlay, taken from the host, which is in the window when it matters.
            parent: host.Overlay.overlay
            z: 1000
            x: 15
            y: parent ? parent.height - height - 10 : 0
            width: parent ? parent.width - 30 : 0
            padding: 0
            modal: false
            focus: false
            closePolicy: Popup.NoAutoClose
            // A bar shown before the host is in a window opens once it is.
            visible: SnackBarMessenger.showing && host.Window.window !== null

            enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 250 } }
            exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 250 } }

            background: Rectangle {
                objectName: "snackBar"
                implicitHeight: 48
                radius: 8
                color: bar.tint
            }

            contentItem: RowLayout {
                spacing: 8
                // Announced when it appears.
                Accessible.role: Accessible.AlertMessage
                Accessible.name: host.shownText

                Text {
                    objectName: "snackBarText"
                    Layout.fillWidth: true
                    topPadding: 14
                    bottomPadding: 14
                    // 16 inside the bar, then the text's own inset of 8.
                    leftPadding: 24
                    text: host.shownText
                    // The bar's colours are the layouts'; the text takes whichever of white and black
                    // stands out more (at least 4.5:1, the WCAG AA level, for any colour).
                    color: Theme.textColorOn(bar.tint)
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyMediumSize
                    wrapMode: Text.Wrap
                }

                AbstractButton {
                    objectName: "snackBarClose"
                    Layout.preferredWidth: 40
                    Layout.preferredHeight: 40
                    Layout.rightMargin: 4
                    // Out of the Tab order: the bar floats over every page and dialog and comes and
                    // goes by itself.
                    focusPolicy: Qt.NoFocus
                    Accessible.name: Texts.close
                    Accessible.onPressAction: clicked()
                    onClicked: SnackBarMessenger.closeCurrent()

                    contentItem: Item {
                        Icon {
                            anchors.centerIn: parent
                            name: "close"
                            color: Theme.textColorOn(bar.tint)
                            size: 24
                        }
                    }
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                }
            }
        }
    }
}
