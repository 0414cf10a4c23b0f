import QtQuick
import QtQuick.Layouts
import Velbrook.Kiosk

// The description: the full view, or the folded one while a long text is not expanded, the two
// cross-faded. HTML goes through the rich-text renderer; a tapped link opens only when it is a full
// web address.
ColumnLayout {
    id: description

    required property DesktopFilesetDetailsState detailsState

    readonly property bool showFull: detailsState.isExpanded || !detailsState.descriptionIsLong

    objectName: "filesetDescription"
    visible: detailsState.hasDescription
    spacing: 0

    SectionHeading {
        text: Texts.description
    }

    Item {
        Layout.fillWidth: true
        implicitHeight: description.showFull ? fullView.implicitHeight : foldedView.implicitHeight

        Text {
            id: fullView
            objectName: "descriptionFull"
            width: parent.width
            opacity: description.showFull ? 1 : 0
            visible: opacity > 0
            text: description.detailsState.fullDescription
            textFormat: description.detailsState.descriptionIsHtml ? Text.RichText : Text.PlainText
            rightPadding: description.detailsState.descriptionIsHtml ? 4 : 0
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: description.detailsState.descriptionIsHtml ? 16 : Theme.bodyMediumSize
            color: Theme.onSurface
            linkColor: Theme.primary
            onLinkActivated: link => description.detailsState._openUrl(link)
            Behavior on opacity { NumberAnimation { duration: 100 } }

            HoverHandler { cursorShape: fullView.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.ArrowCursor }
        }

        Text {
            id: foldedView
            objectName: "descriptionFolded"
            width: parent.width
            opacity: description.showFull ? 0 : 1
            visible: opacity > 0
            text: description.detailsState.foldedDescription
            textFormat: description.detailsState.descriptionIsHtml ? Text.RichText : Text.PlainText
            rightPadding: description.detailsState.descriptionIsHtml ? 4 : 0
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: description.detailsState.descriptionIsHtml ? 16 : Theme.bodyLargeSize
            font.weight: Font.Normal
            lineHeight: description.detailsState.descriptionIsHtml ? 1.0 : 1.5
            maximumLineCount: description.detailsState.descriptionIsHtml ? 2147483647 : 6
            elide: description.detailsState.descriptionIsHtml ? Text.ElideNone : Text.ElideRight
            color: Theme.onSurface
            linkColor: Theme.primary
            onLinkActivated: link => description.detailsState._openUrl(link)
            Behavior on opacity { NumberAnimation { duration: 100 } }
        }
    }
}
