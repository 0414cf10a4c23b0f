import QtQuick
import QtQuick.Window
import Velbrook.Kiosk

// The root screen: the theme's background, the one navigator with the home page at the bottom,
// and the snack bar messenger above everything.
Item {
    id: root

    KioskAppState {
        id: appState
        window: root.Window.window
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.screenBackground
    }

    NavigatorHost {
        anchors.fill: parent
        homePage: DesktopHomeScreen {
            appState: appState
        }
    }

    SnackBarHost {}
}
