pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velbrook.Kiosk

// A main action with a menu of further actions behind a chevron, in the normal look (primary) or
// the light look (isSecondary). The menu button stays enabled even when the main action is not.
//
//   SplitButton { text: "Install"; icon: "download"; actions: [{text: "Reinstall", icon: "reset"}] }
Rectangle {
    id: split

    property string text
    property string icon
    property bool mainEnabled: true
    property bool isSecondary: false
    property var actions: [] // [{text, icon}]
    // Read out after the name: which fileset the buttons act on.
    property string accessibleDescription
    // Whether Tab stops on the buttons (a catalogue card offers them only while it is current).
    property bool tabStop: true
    property Item backtabTarget: null // see FilesetActions

    // Shift+Tab from the first enabled button.
    function backtab(event, isFirst) {
        if (isFirst && backtabTarget)
            backtabTarget.forceActiveFocus(Qt.BacktabFocusReason)
        else
            event.accepted = false
    }

    signal mainPressed()
    signal actionChosen(int index)

    readonly property color mainForeground: isSecondary ? Theme.onSurface : "white"
    readonly property int maximumWidth: 138
    readonly property int menuButtonWidth: 28
    // Like the plain button, a long label first shrinks, down to 9 pixels, and only then does the
    // icon give its place to the label.
    readonly property int minimumLabelPixelSize: 9
    readonly property bool iconShown: icon.length > 0
        && Math.ceil(smallestLabel.advanceWidth) + 16 + 4 <= maximumWidth - 3 - menuButtonWidth - 16

    objectName: "splitButton"
    // Border, main button, divider, menu button, border; only a label too long for the cap is cut.
    // Whole pixels: layouts round widths down, which would cut a label's last fraction of a pixel.
    implicitWidth: Math.min(maximumWidth, Math.ceil(1 + mainButton.implicitWidth + 1 + menuButtonWidth + 1))
    implicitHeight: 32
    radius: 8
    border.width: 1
    border.color: isSecondary ? Theme.secondary : Theme.primary
    color: isSecondary ? "white" : Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.9)

    RowLayout {
        anchors.fill: parent
        anchors.margins: 1
        spacing: 0

        AbstractButton {
            id: mainButton
            objectName: "splitButtonMain"
            Layout.fillWidth: true
            Layout.fillHeight: true
            enabled: split.mainEnabled
            focusPolicy: split.tabStop ? Qt.StrongFocus : Qt.NoFocus
            hoverEnabled: true
            leftPadding: 8
            rightPadding: 8
            Accessible.name: split.text
            Accessible.description: split.accessibleDescription
            Accessible.onPressAction: clicked()
            Keys.onBacktabPressed: event => split.backtab(event, true)
            onClicked: split.mainPressed()

            FocusRing { anchors.margins: -2 }

            contentItem: RowLayout {
                spacing: 4
                Item { Layout.fillWidth: true }
                Icon {
                    visible: split.iconShown
                    name: split.icon
                    size: 16
                    color: !mainButton.enabled ? Theme.raisedButtonDisabledForeground
                         : split.isSecondary ? Theme.secondary : "white"
                }
                Text {
                    objectName: "splitButtonLabel"
                    Layout.fillWidth: true
                    Layout.maximumWidth: Math.ceil(implicitWidth)
                    text: split.text
                    elide: Text.ElideRight
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: split.minimumLabelPixelSize
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyMediumSize
                    font.weight: Font.Medium
                    color: mainButton.enabled ? split.mainForeground : Theme.raisedButtonDisabledForeground
                }
                Item { Layout.fillWidth: true }
            }

            background: Rectangle {
                color: !mainButton.enabled ? Theme.shimmerBase
                     : split.isSecondary ? "white" : Theme.primary
                radius: 7
                // Square on the right, where the divider meets it.
                Rectangle {
                    anchors.right: parent.right
                    width: parent.radius
                    height: parent.height
                    color: parent.color
                }
                Rectangle {
                    anchors.fill: parent
                    radius: parent.radius
                    color: split.mainForeground
                    opacity: mainButton.pressed ? 0.16 : mainButton.hovered ? 0.08 : 0
                }
            }
        }

        Rectangle {
            // The divider.
            Layout.preferredWidth: 1
            Layout.preferredHeight: 24
            Layout.alignment: Qt.AlignVCenter
            color: split.isSecondary ? Theme.textDark : Theme.surface
            opacity: 0.35
        }

        AbstractButton {
            id: menuButton
            objectName: "split-button-actions-button"
            Layout.preferredWidth: split.menuButtonWidth
            Layout.fillHeight: true
            hoverEnabled: true
            focusPolicy: split.tabStop ? Qt.StrongFocus : Qt.NoFocus
            topPadding: 6
            bottomPadding: 6
            Accessible.name: Texts.moreOptions
            Accessible.description: split.accessibleDescription
            Accessible.onPressAction: clicked()
            Keys.onBacktabPressed: event => split.backtab(event, !mainButton.enabled)
            onClicked: {
                menu.openedByKeyboard = visualFocus
                menu.open()
            }

            FocusRing { anchors.margins: -2 }

            contentItem: Item {
                Icon {
                    anchors.centerIn: parent
                    name: "chevron--down"
                    size: 16
                    color: split.isSecondary ? Theme.onSurface : "white"
                }
            }

            background: Rectangle {
                color: split.isSecondary ? "white" : Theme.primary
                radius: 7
                Rectangle {
                    anchors.left: parent.left
                    width: parent.radius
                    height: parent.height
                    color: parent.color
                }
                Rectangle {
                    anchors.fill: parent
                    radius: parent.radius
                    color: split.mainForeground
                    opacity: menuButton.pressed ? 0.16 : menuButton.hovered ? 0.08 : 0
                }
            }

            KioskToolTip {
                text: Texts.moreOptions
                visible: menuButton.hovered && !menu.visible
            }
        }
    }

    TextMetrics {
        id: smallestLabel
        text: split.text
        font.family: Theme.fontFamily
        font.pixelSize: split.minimumLabelPixelSize
        font.weight: Font.Medium
    }

    // The menu takes the keyboard while open: Up/Down and Tab move between its entries, Escape or
    // a press beside it closes it, and the focus goes back to the chevron.
    Popup {
        id: menu

        property bool openedByKeyboard: false

        objectName: "splitButtonMenu"
        focus: true
        onOpened: entryList.itemAt(0).forceActiveFocus(openedByKeyboard ? Qt.TabFocusReason : Qt.OtherFocusReason)
        onClosed: menuButton.forceActiveFocus(openedByKeyboard ? Qt.TabFocusReason : Qt.OtherFocusReason)
        y: 36
        padding: 0
        topPadding: 4
        bottomPadding: 4
        width: Math.max(split.width, entries.implicitWidth)

        background: Rectangle {
            radius: 8
            color: Theme.surface
            border.color: Theme.outlineVariant
            border.width: 1
        }

        contentItem: Column {
            id: entries
            Accessible.role: Accessible.PopupMenu
            Accessible.name: Texts.moreOptions
            Repeater {
                id: entryList
                model: split.actions
                delegate: ItemDelegate {
                    id: entry
                    required property var modelData
                    required property int index
                    objectName: "splitAction-" + modelData.text
                    width: Math.max(entries.width, implicitWidth)
                    height: 48
                    leftPadding: 16
                    rightPadding: 16
                    hoverEnabled: true
                    Accessible.role: Accessible.MenuItem
                    Accessible.name: modelData.text
                    Accessible.onPressAction: clicked()
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    Keys.onUpPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.TabFocusReason)
                    Keys.onDownPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                    contentItem: RowLayout {
                        spacing: 8
                        Icon {
                            name: entry.modelData.icon
                            size: 18
                            color: Theme.onSurface
                        }
                        Text {
                            text: entry.modelData.text
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodyMediumSize
                            color: Theme.onSurface
                        }
                    }
                    background: Rectangle {
                        color: entry.hovered || entry.visualFocus ? Theme.shimmerBase : "transparent"
                        radius: 8
                        border.width: entry.visualFocus ? 2 : 0
                        border.color: Theme.primary
                    }
                    onClicked: {
                        menu.close()
                        split.actionChosen(index)
                    }
                }
            }
        }
    }
}
