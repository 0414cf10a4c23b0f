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

    // The background is the window's colour: the window is cleared to it anyway, where a rectangle
    // over the whole window would be drawn again in every frame.
    Binding {
        target: root.Window.window
        when: root.Window.window !== null
        property: "color"
        value: Theme.screenBackground
    }

    NavigatorHost {
        anchors.fill: parent
        homePage: DesktopHomeScreen {
            appState: appState
        }
    }

    SnackBarHost {}
}
