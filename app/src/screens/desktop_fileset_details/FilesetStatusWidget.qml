import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velbrook.Kiosk

// "Status" and a coloured box: a dependency problem, a failure, "Installed", or the progress of a
// running request (a bar and the percentage).
RowLayout {
    id: widget

    // "dependencyProblem", "failure", "installed" or "progress"
    required property string kind
    required property string text
    // 0 to 99 with the kind "progress"
    property int progress: -1

    readonly property color stateColor: kind === "dependencyProblem" ? Theme.secondary
                                      : kind === "failure" ? Theme.error
                                      : kind === "progress" ? Theme.primary
                                      : Theme.success

    objectName: "filesetStatusWidget"
    spacing: 16

    Text {
        text: Texts.status
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodyMediumSize
        font.bold: true
        color: Theme.onSurface
    }

    Rectangle {
        objectName: "filesetStatusBox"
        implicitWidth: statusRow.implicitWidth + 16
        implicitHeight: statusRow.implicitHeight + 8
        radius: 8
        border.width: 1
        border.color: widget.stateColor
        color: widget.kind === "dependencyProblem" || widget.kind === "progress" ? "white"
             : widget.kind === "failure" ? Theme.errorBackground
             : Theme.successBackground

        RowLayout {
            id: statusRow
            anchors.centerIn: parent
            spacing: 8

            Icon {
                visible: widget.kind !== "progress"
                name: widget.kind === "dependencyProblem" ? "information"
                    : widget.kind === "failure" ? "warning--alt" : "checkmark--outline"
                size: 24
                color: widget.stateColor
            }

            ProgressBar {
                id: progressBar
                objectName: "filesetStatusProgressBar"
                visible: widget.kind === "progress"
                Layout.preferredWidth: 160
                Layout.preferredHeight: 24
                from: 0
                to: 100
                value: Math.max(0, widget.progress)
                Accessible.role: Accessible.ProgressBar
                Accessible.name: Texts.installationProgress
                // Qt Quick 6.4 offers a progress bar no accessible value: the percentage is its
                // description.
                Accessible.description: widget.text

                background: Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    height: 6
                    radius: 3
                    color: Theme.secondary
                    opacity: 0.3
                }
                contentItem: Item {
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width * progressBar.visualPosition
                        height: 6
                        radius: 3
                        color: widget.stateColor
                    }
                }
            }

            Text {
                objectName: "filesetStatusText"
                text: widget.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMediumSize
                color: widget.stateColor
            }
        }
    }
}
