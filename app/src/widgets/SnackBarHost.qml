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

    function takeCurrent() {
        if (!SnackBarMessenger.showing)
            return
        host.shownText = SnackBarMessenger.text
        host.shownError = SnackBarMessenger.isError
    }

    Connections {
        target: SnackBarMessenger
        function onCurrentChanged() { host.takeCurrent() }
    }
    Component.onCompleted: takeCurrent()

    Rectangle {
        id: bar

        objectName: "snackBar"
        // The overlay lies above the pages and the dialogs' popups. Taken from the host, which is in
        // the window by the time it matters (the bar itself is not once it has left the host).
        parent: host.Overlay.overlay
        z: 1000
        anchors.left: parent ? parent.left : undefined
        anchors.right: parent ? parent.right : undefined
        anchors.bottom: parent ? parent.bottom : undefined
        anchors.leftMargin: 15
        anchors.rightMargin: 15
        anchors.bottomMargin: 10
        height: Math.max(48, content.implicitHeight)
        radius: 8
        color: host.shownError ? Theme.colors.error : Theme.colors.success
        opacity: SnackBarMessenger.showing ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 250 } }

        // Swallows presses so that nothing below the bar reacts to them.
        MouseArea { anchors.fill: parent }

        RowLayout {
            id: content

            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 4
            spacing: 8

            Text {
                objectName: "snackBarText"
                Layout.fillWidth: true
                topPadding: 14
                bottomPadding: 14
                leftPadding: 8
                text: host.shownText
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textSizes.bodyMedium
                wrapMode: Text.Wrap
            }

            Item {
                objectName: "snackBarClose"
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                Accessible.role: Accessible.Button
                Accessible.name: Texts.t.close

                Icon {
                    anchors.centerIn: parent
                    name: "close"
                    color: "white"
                    size: 24
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: SnackBarMessenger.closeCurrent()
                }
            }
        }
    }
}
