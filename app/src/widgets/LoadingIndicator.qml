import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic.impl

// The spinning indicator of the loading states: shown while the item is visible, spinning only
// while its window is on screen. It appears and disappears at once. The style fades it with a
// render-thread animator, and in a window that has never been drawn (the kiosk waits hidden in
// the tray from login on) that animator waits for a frame that never comes while the animation
// clock ticks sixty times a second.
BusyIndicator {
    id: control

    running: visible && Window.visibility !== Window.Hidden && Window.visibility !== Window.Minimized

    contentItem: BusyIndicatorImpl {
        implicitWidth: 48
        implicitHeight: 48
        pen: control.palette.dark
        fill: control.palette.dark
        running: control.running
        visible: control.running
    }
}
