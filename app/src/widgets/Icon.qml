import QtQuick
import Velbrook.Kiosk

// One icon of the kiosk's set, tinted with one colour. `size` is its natural size; an icon that is
// anchored or sized otherwise is drawn at that size instead.
//
//   Icon { name: "close"; color: "white"; size: 24 }
Item {
    id: icon

    required property string name
    property color color: "black"
    property int size: 24

    // An Image's implicit size is its picture's and cannot be set, so the picture sits inside.
    implicitWidth: size
    implicitHeight: size

    Image {
        anchors.fill: parent
        // The icons are square: one side asks for the picture (the provider squares it), so that
        // the height arriving after the width asks for no second one, and none at a height of 1.
        sourceSize.width: Math.max(1, Math.ceil(Math.max(width, height)))
        fillMode: Image.PreserveAspectFit
        source: icon.name.length > 0 ? "image://icon/" + icon.name + "?color=" + encodeURIComponent(icon.color.toString()) : ""
    }
}
