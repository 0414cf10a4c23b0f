import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velbrook.Kiosk

// The install / uninstall control of one fileset.
//
// Inputs:
//   fileset           (required) a QVariant holding a kiosk::FilesetModel (list) or a
//                     kiosk::FilesetDetailsModel (details page), e.g. a list model role that
//                     returns QVariant::fromValue(fileset). Assigning a new value rebuilds the
//                     control: it shows the fileset's shared status again.
//   showIcons         the download / trash-can icons on the plain buttons (default true)
//   showSplitActions  offer the "Reinstall" / "Go to App Store" menu (default true; false on the
//                     details page)
//   onLocked          handler run when a request fails because the device is locked or missing
//
//   FilesetActions { fileset: model.fileset; onLocked: homeState.showLockedModal() }
//
// The item's objectName is "action-" + the fileset's revision id.
Item {
    id: root

    // The action state names the button's colours; these are the names it uses.
    function themeColor(name: string): var {
        switch (name) {
        case "onPrimary": return Theme.onPrimary
        case "surface": return Theme.surface
        case "textDark": return Theme.textDark
        }
        return undefined
    }

    required property var fileset
    property bool showIcons: true
    property bool showSplitActions: true
    // Whether Tab stops on the buttons.
    property bool tabStop: true
    // Where Shift+Tab from the first button goes instead of the focus chain's previous control (a
    // catalogue card: the chain would pass over it, as the grid is its Tab stop).
    property Item backtabTarget: null

    signal locked()


    // The kind read once: each read of a text property in a binding makes a new script string,
    // and the grid's items read it again for every row they are given.
    readonly property bool showsButton: actionsState.controlKind === "button"
    readonly property bool showsProgress: !showsButton && actionsState.controlKind === "progress"

    objectName: "action-" + actionsState.filesetId
    implicitWidth: showsProgress ? progress.implicitWidth : showsButton ? button.implicitWidth : 0
    implicitHeight: showsButton || showsProgress ? 32 : 0

    FilesetActionsState {
        id: actionsState
        fileset: root.fileset
        showIcons: root.showIcons
        showSplitActions: root.showSplitActions
        onLocked: root.locked()
    }

    // The progress row exists only while a request shows it: each of the grid's items carries this
    // control, and most show a plain button.
    Loader {
        id: progress
        objectName: "actionProgress"
        active: root.showsProgress
        visible: active
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: RowLayout {
            spacing: 8

            LoadingIndicator {
                Layout.preferredWidth: 32
                Layout.preferredHeight: 32
                padding: 2
            }

            Text {
                text: actionsState.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMediumSize
                color: Theme.onSurface
            }
        }
    }

    FilesetAction {
        id: button
        objectName: "actionButton"
        visible: root.showsButton
        anchors.verticalCenter: parent.verticalCenter
        anchors.right: parent.right
        text: actionsState.text
        icon: actionsState.icon
        iconColor: root.themeColor(actionsState.iconColor)
        foregroundColor: root.themeColor(actionsState.foregroundColor)
        backgroundColor: root.themeColor(actionsState.backgroundColor)
        borderColor: root.themeColor(actionsState.borderColor)
        actionEnabled: actionsState.enabled
        isSecondary: actionsState.isSecondary
        splitActions: actionsState.splitActions
        accessibleDescription: actionsState.filesetTitle
        tabStop: root.tabStop
        backtabTarget: root.backtabTarget
        onActivated: actionsState.press()
        onSplitActionChosen: index => actionsState.pressSplitAction(index)
    }

    // The daemon's progress of the running request, along the bottom edge of the button; made only
    // while there is one, like the progress row.
    Loader {
        active: root.showsButton && actionsState.progressPercent >= 0
        visible: active
        anchors.left: button.left
        anchors.right: button.right
        anchors.bottom: button.bottom
        anchors.leftMargin: Theme.raisedButtonRadius
        anchors.rightMargin: Theme.raisedButtonRadius
        anchors.bottomMargin: 2
        height: 3
        sourceComponent: ProgressBar {
            id: progressBar
            objectName: "actionProgressBar"
            from: 0
            to: 100
            value: Math.max(0, actionsState.progressPercent)
            Accessible.role: Accessible.ProgressBar
            Accessible.name: actionsState.progressName
            // Qt Quick 6.4 offers a progress bar no accessible value: the percentage is its description.
            Accessible.description: actionsState.progressText

            background: Rectangle {
                radius: 1.5
                color: Theme.secondary
                opacity: 0.3
            }
            contentItem: Item {
                Rectangle {
                    width: parent.width * progressBar.visualPosition
                    height: parent.height
                    radius: 1.5
                    color: Theme.primary
                }
            }
        }
    }
}
