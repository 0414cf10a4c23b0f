import QtQuick
import QtQuick.Window
import Velbrook.Kiosk

// A fileset's icon, size × size: its bytes' image address first, then a web address (faded in over
// the placeholder), otherwise the generic fileset icon.
Item {
    id: icon

    property string placeholderAsset: "assets/images/app_icon.jpg"
    property var imageUrl: null
    // The address of the icon's bytes (FilesetIcons), or null.
    property var imageSource: null
    property real size: 54

    readonly property bool hasBytes: !!imageSource
    readonly property bool hasWebUrl: !hasBytes && typeof imageUrl === "string" && /^https?:\/\//.test(imageUrl)
    readonly property bool showsFallback: !hasBytes && !hasWebUrl

    width: size
    height: size

    // Decoded at the pixels shown, so that the icons of the grid's cards share one texture atlas
    // and draw in one batch (a mipmapped texture is never atlased: one texture and one draw each).
    readonly property int pixels: Math.ceil(size * Screen.devicePixelRatio)

    // Decoded bytes: the image shown stays until its replacement has been decoded.
    Image {
        id: shown
        anchors.fill: parent
        visible: icon.hasBytes
        asynchronous: true
        fillMode: Image.PreserveAspectFit
        sourceSize { width: icon.pixels; height: icon.pixels }
        smooth: true
    }
    Image {
        id: incoming
        visible: false
        asynchronous: true
        sourceSize { width: icon.pixels; height: icon.pixels }
        source: icon.hasBytes ? icon.imageSource : ""
        onStatusChanged: if (status === Image.Ready) shown.source = source
    }

    // A web address, faded in over the placeholder; made only for one, as few icons have one.
    Loader {
        anchors.fill: parent
        active: icon.hasWebUrl
        sourceComponent: Item {
            Image {
                anchors.fill: parent
                visible: web.opacity < 1
                fillMode: Image.PreserveAspectFit
                sourceSize { width: icon.pixels; height: icon.pixels }
                source: "qrc:/" + icon.placeholderAsset
            }
            Image {
                id: web
                anchors.fill: parent
                asynchronous: true
                fillMode: Image.PreserveAspectFit
                sourceSize { width: icon.pixels; height: icon.pixels }
                source: icon.imageUrl
                opacity: status === Image.Ready ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 300 } }
            }
        }
    }

    // The generic fileset drawing, in the muted text colour rather than black. Its picture follows
    // what is shown, not the item's visibility, which a grid card that the view lets go loses.
    Icon {
        anchors.fill: parent
        visible: icon.showsFallback
        name: icon.showsFallback ? "fileset" : ""
        size: icon.size
        color: Theme.onSurfaceVariant
    }
}
