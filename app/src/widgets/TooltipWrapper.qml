import QtQuick
import Velbrook.Kiosk

// Shows a tooltip above the child while the pointer is over it. The wrapper takes the child's size.
//
//   TooltipWrapper { message: Texts.updateAvailable; Icon { name: "update-now"; size: 16 } }
Item {
    id: wrapper

    default property Item child: null
    property string message: ""
    readonly property bool tooltipShown: tip.status === Loader.Ready

    implicitWidth: child ? child.implicitWidth : 0
    implicitHeight: child ? child.implicitHeight : 0

    onChildChanged: {
        if (!child)
            return
        child.parent = wrapper
        child.anchors.fill = wrapper
    }

    HoverHandler { id: hover }

    // Made only while the pointer is over the child: the grid's items carry several badges each,
    // and a tooltip built for every one of them made scrolling stutter.
    Loader {
        id: tip
        active: hover.hovered && wrapper.message.length > 0
        sourceComponent: KioskToolTip {
            parent: wrapper
            text: wrapper.message
            visible: true
        }
    }
}
