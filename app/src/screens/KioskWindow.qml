import QtQuick
import QtQuick.Window
import Velbrook.Kiosk

// The kiosk's one window. It stays hidden until something asks for it; the root screen starts
// once the window start-up has built the service registry.
Window {
    id: window

    property bool rootStarted: false

    visible: false
    color: "transparent"

    Loader {
        anchors.fill: parent
        active: window.rootStarted
        sourceComponent: KioskApp {}
    }
}
