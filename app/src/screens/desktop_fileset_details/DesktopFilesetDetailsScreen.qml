import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velbrook.Kiosk

// The page that shows one fileset in full, pushed by HomeScreenUtils::pushDetailPage. It leaves
// only through its "Back" button or when the fileset or the device can no longer be shown.
Item {
    id: screen

    required property var filesetId

    objectName: "filesetDetailsScreen"

    DesktopFilesetDetailsState {
        id: state
        filesetId: screen.filesetId
    }

    ConnectionWatcher { id: connection }

    // The page is leaving: late results are dropped from now on.
    StackView.onDeactivating: state.dispose()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        DetailsAppBar {
            Layout.fillWidth: true
            detailsState: state
        }

        NoConnectionMessage {
            visible: connection.bannerShown
            status: connection.bannerStatus
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 16
            Layout.bottomMargin: 8
        }

        Item {
            // The gap when no banner is due.
            visible: !connection.bannerShown
            Layout.preferredHeight: 8
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                objectName: "detailsLoading"
                anchors.centerIn: parent
                running: state.isLoading
                visible: state.isLoading
            }

            FilesetDetails {
                anchors.fill: parent
                visible: !state.isLoading && !state.hasError && state.hasDetails
                detailsState: state
            }

            FailedToLoadData {
                anchors.centerIn: parent
                visible: !state.isLoading && state.hasError
            }
        }
    }
}
