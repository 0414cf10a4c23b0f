import QtQuick
import QtQuick.Layouts
import Velbrook.Kiosk

// "Status" and a coloured box: a dependency problem, a failure, or "Installed".
RowLayout {
    id: widget

    // "dependencyProblem", "failure" or "installed"
    required property string kind
    required property string text

    readonly property color stateColor: kind === "dependencyProblem" ? Theme.colors.secondary
                                      : kind === "failure" ? Theme.colors.error
                                      : Theme.colors.success

    objectName: "filesetStatusWidget"
    spacing: 16

    Text {
        text: Texts.t.status
        font.family: Theme.fontFamily
        font.pixelSize: Theme.textSizes.bodyMedium
        font.bold: true
        color: Theme.colors.onSurface
    }

    Rectangle {
        objectName: "filesetStatusBox"
        implicitWidth: statusRow.implicitWidth + 16
        implicitHeight: statusRow.implicitHeight + 8
        radius: 8
        border.width: 1
        border.color: widget.stateColor
        color: widget.kind === "dependencyProblem" ? "white"
             : widget.kind === "failure" ? Theme.colors.errorBackground
             : Theme.colors.successBackground

        RowLayout {
            id: statusRow
            anchors.centerIn: parent
            spacing: 8

            Icon {
                name: widget.kind === "dependencyProblem" ? "information"
                    : widget.kind === "failure" ? "warning--alt" : "checkmark--outline"
                size: 24
                color: widget.stateColor
            }

            Text {
                objectName: "filesetStatusText"
                text: widget.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textSizes.bodyMedium
                color: widget.stateColor
            }
        }
    }
}
