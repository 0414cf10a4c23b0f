import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velbrook.Kiosk

// The scrolling content of the details page: header, status, description and facts.
Flickable {
    id: view

    required property DesktopFilesetDetailsState detailsState

    objectName: "filesetDetailsContent"
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    contentWidth: width
    contentHeight: column.implicitHeight + 16 + 24
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    ColumnLayout {
        id: column
        x: 24
        y: 16
        width: view.width - 48
        spacing: 0

        FilesetHeader {
            Layout.fillWidth: true
            detailsState: view.detailsState
        }

        FilesetStatusWidget {
            Layout.topMargin: 24
            visible: view.detailsState.statusKind.length > 0
            kind: view.detailsState.statusKind
            text: view.detailsState.statusText
            progress: view.detailsState.statusProgress
        }

        FilesetDescription {
            Layout.fillWidth: true
            detailsState: view.detailsState
        }

        Text {
            id: readMore
            objectName: "readMoreButton"
            visible: view.detailsState.descriptionIsLong
            Layout.topMargin: 8
            text: view.detailsState.isExpanded ? Texts.readLess : Texts.readMore
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMediumSize
            font.bold: true
            font.underline: readMoreHover.hovered
            color: Theme.primary
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.onPressAction: view.detailsState.toggleExpanded()
            Keys.onReturnPressed: view.detailsState.toggleExpanded()
            Keys.onSpacePressed: view.detailsState.toggleExpanded()

            FocusRing { radius: 4; shown: parent.activeFocus }
            HoverHandler { id: readMoreHover; cursorShape: Qt.PointingHandCursor }
            TapHandler { onTapped: view.detailsState.toggleExpanded() }
        }

        FilesetInformation {
            Layout.fillWidth: true
            detailsState: view.detailsState
        }
    }
}
