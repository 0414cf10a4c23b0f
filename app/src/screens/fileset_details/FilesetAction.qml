import QtQuick
import QtQuick.Controls
import Velbrook.Kiosk

// One action button: a plain button, or a SplitButton when splitActions has entries. Colours that
// are left undefined take the theme's raised-button colours. A disabled button swallows clicks, so
// a press on it never reaches the list item behind it.
//
//   FilesetAction { text: Texts.reinstall; icon: "reset"; onActivated: detailsState.reinstall() }
Item {
    id: action

    property string text
    property string icon // a name of the icon set; "" for none
    property var iconColor: undefined
    property var foregroundColor: undefined
    property var backgroundColor: undefined
    property var borderColor: undefined
    property bool actionEnabled: true
    property bool isSecondary: false
    property var splitActions: [] // [{text, icon}]
    property int buttonWidth: 140
    property int buttonHeight: 32
    // Read out after the button's name: the fileset it acts on.
    property string accessibleDescription
    property bool tabStop: true
    property Item backtabTarget: null // see FilesetActions

    // The main button was pressed (the owner runs the connection check).
    signal activated()
    // The menu entry at index was chosen.
    signal splitActionChosen(int index)

    readonly property bool split: splitActions && splitActions.length > 0

    implicitWidth: split ? splitButton.implicitWidth : buttonWidth
    implicitHeight: split ? splitButton.implicitHeight : buttonHeight

    MouseArea {
        // Beneath the button: catches only what a disabled button lets through.
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
    }

    // Made only for a split action: most of the grid's items show the plain button, and a split
    // button with its menu in every item made scrolling and searching stutter.
    Loader {
        id: splitButton
        active: action.split
        anchors.fill: parent
        sourceComponent: SplitButton {
            text: action.text
            icon: action.icon
            mainEnabled: action.actionEnabled
            isSecondary: action.isSecondary
            accessibleDescription: action.accessibleDescription
            tabStop: action.tabStop
            backtabTarget: action.backtabTarget
            actions: action.splitActions
            onMainPressed: action.activated()
            onActionChosen: index => action.splitActionChosen(index)
        }
    }

    // The template button: every look of it is given here, so the style's button would only add
    // bindings of its own to evaluate for each card of the grid.
    AbstractButton {
        id: plain
        objectName: "filesetActionButton"
        visible: !action.split
        anchors.fill: parent
        enabled: action.actionEnabled
        focusPolicy: action.tabStop ? Qt.StrongFocus : Qt.NoFocus
        hoverEnabled: true
        leftPadding: 4
        rightPadding: 4
        topPadding: 0
        bottomPadding: 0
        Accessible.name: action.text
        Accessible.description: action.accessibleDescription
        Accessible.onPressAction: clicked()
        Keys.onBacktabPressed: event => {
            if (action.backtabTarget)
                action.backtabTarget.forceActiveFocus(Qt.BacktabFocusReason)
            else
                event.accepted = false
        }
        onClicked: action.activated()

        FocusRing {
            shown: plain.visualFocus
            radius: Theme.raisedButtonRadius + 3
        }

        // The icon and the label, centred together; placed by hand rather than by a row layout,
        // as every card of the grid makes one of these buttons.
        contentItem: Item {
            Item {
                id: row

                readonly property bool iconShown: action.icon.length > 0
                readonly property int iconPart: iconShown ? 16 + 6 : 0

                // Whole pixels, as a layout would size it: the label keeps its natural width
                // (rounded up) until the button is too narrow for it.
                anchors.centerIn: parent
                width: Math.min(iconPart + Math.ceil(label.implicitWidth), parent.width)
                height: Math.max(iconShown ? 16 : 0, Math.ceil(label.implicitHeight))

                Icon {
                    visible: row.iconShown
                    y: Math.round((row.height - 16) / 2)
                    name: action.icon
                    size: 16
                    color: action.iconColor !== undefined ? action.iconColor : label.color
                }

                Text {
                    id: label
                    x: row.iconPart
                    y: Math.round((row.height - Math.ceil(implicitHeight)) / 2)
                    width: row.width - row.iconPart
                    text: action.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyMediumSize
                    font.weight: Font.Medium
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 9
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    color: !plain.enabled ? Theme.raisedButtonDisabledForeground
                         : action.foregroundColor !== undefined ? action.foregroundColor
                         : Theme.raisedButtonForeground
                }
            }
        }

        background: Rectangle {
            radius: Theme.raisedButtonRadius
            color: !plain.enabled ? Theme.shimmerBase
                 : action.backgroundColor !== undefined ? action.backgroundColor
                 : Theme.raisedButtonBackground
            border.width: !plain.enabled || action.borderColor !== undefined ? 1 : 0
            border.color: !plain.enabled ? Theme.secondary
                        : action.borderColor !== undefined ? action.borderColor : "transparent"

            Rectangle {
                // Hover and press feedback in the label's colour.
                anchors.fill: parent
                radius: Theme.raisedButtonRadius
                color: label.color
                opacity: plain.down ? 0.16 : plain.hovered ? 0.08 : 0
            }
        }
    }
}
