import QtQuick
import Velbrook.Kiosk

// One icon of the kiosk's set, tinted with one colour. `size` is its natural size; an icon that is
// anchored or sized otherwise is drawn at that size instead.
//
//   Icon { name: "close"; color: "white"; size: 24 }
Image {
    id: icon

    required property string name
    property color color: "black"
    property int size: 24

    implicitWidth: size
    implicitHeight: size
    sourceSize: Qt.size(Math.max(1, Math.ceil(width)), Math.max(1, Math.ceil(height)))
    fillMode: Image.PreserveAspectFit
    source: name.length > 0 ? "image://icon/" + name + "?color=" + encodeURIComponent(color.toString()) : ""
}
