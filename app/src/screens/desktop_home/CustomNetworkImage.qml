import QtQuick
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

    width: size
    height: size

    // Decoded bytes: the image shown stays until its replacement has been decoded.
    Image {
        id: shown
        anchors.fill: parent
        visible: icon.hasBytes
        asynchronous: true
        fillMode: Image.PreserveAspectFit
        sourceSize.width: icon.size * 2
        sourceSize.height: icon.size * 2
        smooth: true
        mipmap: true
    }
    Image {
        id: incoming
        visible: false
        asynchronous: true
        sourceSize: shown.sourceSize
        source: icon.hasBytes ? icon.imageSource : ""
        onStatusChanged: if (status === Image.Ready) shown.source = source
    }

    // A web address, faded in over the placeholder.
    Image {
        anchors.fill: parent
        visible: icon.hasWebUrl && web.opacity < 1
        fillMode: Image.PreserveAspectFit
        sourceSize.width: icon.size * 2
        sourceSize.height: icon.size * 2
        source: icon.hasWebUrl ? "qrc:/" + icon.placeholderAsset : ""
    }
    Image {
        id: web
        anchors.fill: parent
        visible: icon.hasWebUrl
        asynchronous: true
        fillMode: Image.PreserveAspectFit
        sourceSize.width: icon.size * 2
        sourceSize.height: icon.size * 2
        source: icon.hasWebUrl ? icon.imageUrl : ""
        opacity: status === Image.Ready ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 300 } }
    }

    // The generic fileset drawing, in the muted text colour rather than black.
    Icon {
        anchors.fill: parent
        visible: !icon.hasBytes && !icon.hasWebUrl
        name: visible ? "fileset" : ""
        size: icon.size
        color: Theme.onSurfaceVariant
    }
}
