import QtQuick
import Velbrook.Kiosk

// A category's icon and name. The icon is a web image, one of our SVG assets (tinted), or a
// Base64 image; anything that does not draw falls back to the generic category icon.
//
//   CategoryLabel { iconData: model.iconData; iconBytes: model.iconBytes; name: model.name }
Row {
    id: label

    property string iconData
    // The decoded Base64 data of iconData, when it is neither a web address nor an asset.
    property var iconBytes: null
    property string name
    // Tints asset icons.
    property color color: Theme.textDark

    readonly property bool isWebImage: /^https?:\/\//.test(iconData)
    readonly property string assetName: /^assets\/icons\//.test(iconData)
                                        ? iconData.replace(/^assets\/icons\//, "").replace(/\.svg$/, "") : ""
    // The web image or the decoded bytes, when one of them applies.
    readonly property url imageSource: isWebImage ? iconData
                                     : assetName === "" && iconBytes ? FilesetIcons.sourceFor(iconBytes) : ""

    spacing: 8

    Item {
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 24

        Image {
            id: image
            anchors.fill: parent
            sourceSize.width: 48
            sourceSize.height: 48
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            source: label.imageSource
            visible: status === Image.Ready
        }
        // A web image stands in as a loading icon until its first frame has arrived.
        LoadingIcon {
            anchors.fill: parent
            visible: label.isWebImage && image.status === Image.Loading
        }
        Icon {
            objectName: "categoryIcon"
            anchors.fill: parent
            visible: label.assetName !== "" || image.status === Image.Error
                     || (image.status === Image.Null && !label.isWebImage)
            name: label.assetName !== "" ? label.assetName : "data--categorical"
            size: 24
            color: label.color
        }
    }

    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: label.name
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodyLargeSize
        font.weight: Font.Medium
        color: label.color
        maximumLineCount: 1
    }
}
