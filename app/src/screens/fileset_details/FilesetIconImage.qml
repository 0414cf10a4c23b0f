import QtQuick
import QtQuick.Layouts
import Velbrook.Kiosk

// A fileset's icon: its web address, else its image bytes, else the generic app icon (also when
// the address cannot be loaded).
//
//   FilesetIconImage { size: 32; iconUrl: ...; iconData: ... }
Image {
    property string iconUrl
    property var iconData
    property int size: 32

    readonly property url fallback: "qrc:/assets/images/app_icon.jpg"

    // Inside a layout too: there an image's implicit size (the doubled source size) would count.
    Layout.preferredWidth: size
    Layout.preferredHeight: size
    width: size
    height: size
    sourceSize.width: 2 * size
    sourceSize.height: 2 * size
    fillMode: Image.PreserveAspectFit
    smooth: true
    asynchronous: true
    // Empty when there are no bytes.
    readonly property url dataSource: iconData ? FilesetIcons.sourceFor(iconData) : ""

    source: iconUrl.length > 0 ? iconUrl : String(dataSource).length > 0 ? dataSource : fallback
    onStatusChanged: if (status === Image.Error) source = fallback
}
