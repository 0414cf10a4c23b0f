import QtQuick
import Velbrook.Kiosk

// The keyboard focus ring: a line in the theme's primary colour just outside its parent, shown
// while `shown` holds. For a control that is its visualFocus (focus that came by Tab or a
// shortcut, not by a click); items that are not controls say themselves when to show it.
//
//   AbstractButton { FocusRing { radius: 8 } }
//   Item { FocusRing { shown: grid.activeFocus && isCurrentItem } }
Rectangle {
    property bool shown: parent ? parent.visualFocus === true : false

    anchors.fill: parent
    anchors.margins: -3
    z: 100
    visible: shown
    color: "transparent"
    border.width: 2
    border.color: Theme.primary
    radius: 8
}
