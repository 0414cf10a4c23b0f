import QtQuick
import QtQuick.Controls
import Velbrook.Kiosk

// The look of every tooltip: white small text on the dark tooltip colour. Placed above its parent
// item unless y says otherwise; kept `margins` away from the window edges.
ToolTip {
    id: tip

    objectName: "toolTip"
    margins: 8
    leftPadding: 8
    rightPadding: 8
    topPadding: 4
    bottomPadding: 4
    font.family: Theme.fontFamily
    font.pixelSize: Theme.bodySmallSize
    font.weight: Font.Normal

    contentItem: Text {
        text: tip.text
        font: tip.font
        color: "white"
        wrapMode: Text.Wrap
    }

    background: Rectangle {
        color: Theme.tooltipBackground
        radius: 4
    }
}
