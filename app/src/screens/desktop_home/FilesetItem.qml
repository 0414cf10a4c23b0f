import QtQuick
import Velbrook.Kiosk

// One fileset of the grid: icon, title and category, badges, the actions control and the start of
// the description. A click anywhere but on an action opens the details. For assistive technology
// it is a list item named by its title; its texts and the actions control are its children.
Item {
    id: card

    required property var filesetRevisionId
    required property string title
    required property var categoryName
    required property var iconUrl
    required property var iconSource
    required property var rebootMode
    required property bool updateAvailable
    required property string problemBadge
    required property var problemText
    // Null without a description.
    required property var descriptionText
    // The fileset itself, for the actions control.
    required property var fileset
    // The grid's keyboard position is on this card (its ring shows while the grid has the focus).
    property bool current: false
    property bool keyboardCurrent: false

    signal tapped(var filesetRevisionId)
    signal locked()

    readonly property bool isHovered: hover.hovered
    readonly property color secondaryColor: Theme.secondary

    objectName: "fileset-" + filesetRevisionId
    Accessible.role: Accessible.ListItem
    Accessible.name: title
    // From the role, not from the text item: a var role is already a script value, while each read of
    // a text item's text makes a new copy for the script engine (the description is the card's
    // longest text, read again for every row the item is given).
    readonly property var shownDescription: card.descriptionText ?? Texts.noDescription
    Accessible.description: shownDescription
    Accessible.onPressAction: tapped(filesetRevisionId)

    // The hover tint, beneath the content. Shown by its colour rather than its visibility (a
    // transparent rectangle has no node to draw): a child turning visible has the whole card's nodes
    // handed to the renderer again, and a pointer resting over a scrolling grid hovers another card
    // every few steps.
    Rectangle {
        anchors.fill: parent
        radius: 8
        color: card.isHovered ? Theme.shimmerBase : "transparent"
    }

    FocusRing {
        objectName: "filesetFocusRing"
        // On the card's own border: the grid clips what lies outside its cells.
        anchors.margins: 0
        radius: 8
        shown: card.keyboardCurrent
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    // Below the content, so the actions control takes its own clicks.
    MouseArea {
        anchors.fill: parent
        onClicked: card.tapped(card.filesetRevisionId)
    }

    // The content is placed by anchors and plain positions rather than by layouts: a card is made
    // for every row that scrolls in, and layouts cost their making and a layout pass each.
    readonly property int padding: 1 + 8
    // The right-hand side of the icon row, from the right: the actions control, then the badges
    // that show, 8 pixels apart; the title takes what is left and meets the leftmost badge.
    // Placed by what the card shows, not by the items' visibility: a card the view lets go turns
    // invisible, and nothing should be placed or laid out again for it.
    readonly property real actionsLeft: width - padding - actionsBox.width
    readonly property bool showsReboot: rebootMode === 1 || rebootMode === 2
    readonly property bool showsProblem: problemBadge !== ""
    readonly property real problemLeft: showsProblem ? problemBadgeItem.x : actionsLeft
    readonly property real updateLeft: updateAvailable ? updateBadgeItem.x : problemLeft
    readonly property real titleRight: showsReboot ? rebootBadgeItem.x : updateLeft - 8
    readonly property bool hasCategory: categoryName !== null && categoryName !== undefined

    component Badge: TooltipWrapper {
        property alias icon: badgeIcon.name
        property alias tint: badgeIcon.color
        // The card's padding (an inline component sees none of the card's ids).
        y: 1 + 8
        width: 24
        height: 24
        Accessible.role: Accessible.Graphic
        Accessible.name: message
        Icon {
            id: badgeIcon
            name: ""
            size: 24
            color: Theme.onSurfaceVariant
        }
    }

    CustomNetworkImage {
        x: card.padding
        y: card.padding
        size: 54
        placeholderAsset: "assets/images/app_icon.jpg"
        imageUrl: card.iconUrl
        imageSource: card.iconSource
    }

    Text {
        id: titleText
        objectName: "filesetTitle"
        x: card.padding + 54 + 8
        y: card.padding
        width: Math.max(0, card.titleRight - x)
        text: card.title
        textFormat: Text.PlainText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodyMediumSize
        font.weight: Font.DemiBold
        color: Theme.onSurface
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    Text {
        anchors.top: titleText.bottom
        anchors.topMargin: 2
        x: titleText.x
        width: titleText.width
        visible: card.hasCategory
        text: card.hasCategory ? card.categoryName : ""
        textFormat: Text.PlainText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodySmallSize
        color: card.secondaryColor
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    // A hidden badge has no icon and no message: an item given another row would otherwise fetch
    // the icons and texts of badges it does not show.
    Badge {
        id: rebootBadgeItem
        objectName: "rebootBadge"
        x: card.updateLeft - 8 - width
        visible: card.showsReboot
        icon: !card.showsReboot ? "" : card.rebootMode === 2 ? "reboot--hard" : "reboot--soft"
        message: !card.showsReboot ? "" : card.rebootMode === 2 ? Texts.deviceWillRestartDuringInstallation
                                                                : Texts.installationRequiresRestart
    }
    Badge {
        id: updateBadgeItem
        objectName: "updateBadge"
        x: card.problemLeft - 8 - width
        visible: card.updateAvailable
        icon: card.updateAvailable ? "update-now" : ""
        tint: Theme.primary
        message: card.updateAvailable ? Texts.updateAvailable : ""
    }
    Badge {
        id: problemBadgeItem
        objectName: "problemBadge"
        x: card.actionsLeft - 8 - width
        visible: card.showsProblem
        icon: !card.showsProblem ? "" : card.problemBadge === "information" ? "information" : "warning--alt"
        tint: card.problemBadge === "information" ? card.secondaryColor : Theme.error
        message: card.showsProblem ? card.problemText || "" : ""
    }

    // The actions control; a press on it, on an enabled button or not, never opens the details.
    Item {
        id: actionsBox
        x: card.actionsLeft
        y: card.padding
        width: actions.implicitWidth
        height: actions.implicitHeight

        MouseArea {
            anchors.fill: parent
        }
        FilesetActions {
            id: actions
            fileset: card.fileset
            showIcons: true
            showSplitActions: true
            tabStop: card.current
            backtabTarget: card
            onLocked: card.locked()
        }
    }

    Text {
        id: descriptionText
        objectName: "filesetDescription"
        x: card.padding
        y: card.padding + 54
        width: card.width - 2 * card.padding
        Accessible.role: Accessible.StaticText
        Accessible.name: card.shownDescription
        topPadding: 8
        bottomPadding: 8
        text: card.shownDescription
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodyMediumSize
        color: card.descriptionText === null ? card.secondaryColor : Theme.onSurface
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }

    // The border is drawn after the content: a card's frame covers its whole card, and drawn first
    // it would keep the card's texts, icons and buttons from being drawn together with those of the
    // other cards (one draw for each kind across the grid instead of a set for every card).
    Rectangle {
        anchors.fill: parent
        radius: 8
        color: "transparent"
        border.width: 1
        border.color: card.updateAvailable
                      ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.2)
                      : Theme.tertiary
    }
}
