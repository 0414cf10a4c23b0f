import QtQuick
import Velbrook.Kiosk

// Shows a tooltip above the child while the pointer is over it. The wrapper takes the child's size.
//
//   TooltipWrapper { message: Texts.updateAvailable; Icon { name: "update-now"; size: 16 } }
Item {
    id: wrapper

    default property Item child: null
    property string message: ""
    readonly property bool tooltipShown: tip.visible

    implicitWidth: child ? child.implicitWidth : 0
    implicitHeight: child ? child.implicitHeight : 0

    onChildChanged: {
        if (!child)
            return
        child.parent = wrapper
        child.anchors.fill = wrapper
    }

    HoverHandler { id: hover }

    KioskToolTip {
        id: tip
        text: wrapper.message
        visible: hover.hovered && wrapper.message.length > 0
    }
}
