import QtQuick
import QtQuick.Controls
import Velbrook.Kiosk

// The home page: the catalogue. Its screens take the app root's state for the window manager,
// the tray and the branding.
Item {
    id: home

    required property KioskAppState appState

    Label {
        anchors.centerIn: parent
        text: Texts.t.allCategories
        font.family: Theme.fontFamily
        font.pixelSize: Theme.textSizes.titleLarge
        color: Theme.colors.onSurface
    }
}
