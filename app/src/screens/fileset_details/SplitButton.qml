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

    signal mainPressed()
    signal actionChosen(int index)

    readonly property color mainForeground: isSecondary ? Theme.onSurface : "white"
    readonly property int maximumWidth: 138
    readonly property int menuButtonWidth: 28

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
            hoverEnabled: true
            leftPadding: 8
            rightPadding: 8
            Accessible.name: split.text
            onClicked: split.mainPressed()

            contentItem: RowLayout {
                spacing: 4
                Item { Layout.fillWidth: true }
                Icon {
                    visible: split.icon.length > 0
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
            topPadding: 6
            bottomPadding: 6
            Accessible.name: "split-button-actions-button"
            onClicked: menu.open()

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

    Popup {
        id: menu
        objectName: "splitButtonMenu"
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
            Repeater {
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
                    Accessible.name: modelData.text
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
                        color: entry.hovered ? Theme.shimmerBase : "transparent"
                        radius: 8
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
