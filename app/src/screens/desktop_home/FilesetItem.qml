import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velbrook.Kiosk

// One fileset of the grid: icon, title and category, badges, the actions control and the start of
// the description. A click anywhere but on an action opens the details. For assistive technology
// it is a list item named by its title; its texts and the actions control are its children.
Item {
    id: item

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
    readonly property var shownDescription: item.descriptionText ?? Texts.noDescription
    Accessible.description: shownDescription
    Accessible.onPressAction: tapped(filesetRevisionId)

    // The hover tint, beneath the content.
    Rectangle {
        anchors.fill: parent
        visible: item.isHovered
        radius: 8
        color: Theme.shimmerBase
    }

    FocusRing {
        objectName: "filesetFocusRing"
        // On the card's own border: the grid clips what lies outside its cells.
        anchors.margins: 0
        radius: 8
        shown: item.keyboardCurrent
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    // Below the content, so the actions control takes its own clicks.
    MouseArea {
        anchors.fill: parent
        onClicked: item.tapped(item.filesetRevisionId)
    }

    component Badge: TooltipWrapper {
        property alias icon: badgeIcon.name
        property alias tint: badgeIcon.color
        Layout.preferredWidth: 24
        Layout.preferredHeight: 24
        Layout.alignment: Qt.AlignTop
        Accessible.role: Accessible.Graphic
        Accessible.name: message
        Icon {
            id: badgeIcon
            name: ""
            size: 24
            color: Theme.onSurfaceVariant
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 1 + 8
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 54
            spacing: 0

            CustomNetworkImage {
                Layout.alignment: Qt.AlignTop
                size: 54
                placeholderAsset: "assets/images/app_icon.jpg"
                imageUrl: item.iconUrl
                imageSource: item.iconSource
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 8
                Layout.alignment: Qt.AlignTop
                spacing: 2

                Text {
                    objectName: "filesetTitle"
                    Layout.fillWidth: true
                    text: item.title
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
                    Layout.fillWidth: true
                    visible: item.categoryName !== null && item.categoryName !== undefined
                    text: visible ? item.categoryName : ""
                    textFormat: Text.PlainText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmallSize
                    color: item.secondaryColor
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }

            // A hidden badge has no icon and no message: an item given another row would otherwise
            // fetch the icons and texts of badges it does not show.
            Badge {
                objectName: "rebootBadge"
                visible: item.rebootMode === 1 || item.rebootMode === 2
                icon: !visible ? "" : item.rebootMode === 2 ? "reboot--hard" : "reboot--soft"
                message: !visible ? "" : item.rebootMode === 2 ? Texts.deviceWillRestartDuringInstallation
                                                               : Texts.installationRequiresRestart
            }
            Badge {
                objectName: "updateBadge"
                visible: item.updateAvailable
                Layout.leftMargin: 8
                icon: visible ? "update-now" : ""
                tint: Theme.primary
                message: visible ? Texts.updateAvailable : ""
            }
            Badge {
                objectName: "problemBadge"
                visible: item.problemBadge !== ""
                Layout.leftMargin: 8
                icon: !visible ? "" : item.problemBadge === "information" ? "information" : "warning--alt"
                tint: item.problemBadge === "information" ? item.secondaryColor : Theme.error
                message: visible ? item.problemText || "" : ""
            }

            // The actions control; a press on it, on an enabled button or not, never opens the details.
            Item {
                Layout.leftMargin: 8
                Layout.alignment: Qt.AlignTop
                implicitWidth: actions.implicitWidth
                implicitHeight: actions.implicitHeight

                MouseArea {
                    anchors.fill: parent
                }
                FilesetActions {
                    id: actions
                    fileset: item.fileset
                    showIcons: true
                    showSplitActions: true
                    tabStop: item.current
                    backtabTarget: item
                    onLocked: item.locked()
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 52

            Text {
                id: descriptionText
                objectName: "filesetDescription"
                anchors { left: parent.left; right: parent.right; top: parent.top }
                Accessible.role: Accessible.StaticText
                Accessible.name: item.shownDescription
                topPadding: 8
                bottomPadding: 8
                text: item.shownDescription
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMediumSize
                color: item.descriptionText === null ? item.secondaryColor : Theme.onSurface
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
    }

    // The border is drawn after the content: a card's frame covers its whole card, and drawn first
    // it would keep the card's texts, icons and buttons from being drawn together with those of the
    // other cards (one draw for each kind across the grid instead of a set for every card).
    Rectangle {
        anchors.fill: parent
        radius: 8
        color: "transparent"
        border.width: 1
        border.color: item.updateAvailable
                      ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.2)
                      : Theme.tertiary
    }
}
