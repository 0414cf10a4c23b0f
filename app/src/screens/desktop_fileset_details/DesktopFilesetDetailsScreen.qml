import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velbrook.Kiosk

// The page that shows one fileset in full, pushed by HomeScreenUtils::pushDetailPage. It leaves
// only through its "Back" button or when the fileset or the device can no longer be shown.
Item {
    id: screen

    // Set by pushDetailPage when the page is pushed.
    property var filesetId: -1

    objectName: "filesetDetailsScreen"

    DesktopFilesetDetailsState {
        id: detailsState
        filesetId: screen.filesetId
    }

    ConnectionWatcher { id: connection }

    // The page is leaving: late results are dropped from now on.
    StackView.onDeactivating: detailsState.dispose()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        DetailsAppBar {
            Layout.fillWidth: true
            detailsState: detailsState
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

            LoadingIndicator {
                objectName: "detailsLoading"
                anchors.centerIn: parent
                visible: detailsState.isLoading
            }

            FilesetDetails {
                anchors.fill: parent
                visible: !detailsState.isLoading && !detailsState.hasError && detailsState.hasDetails
                detailsState: detailsState
            }

            FailedToLoadData {
                anchors.centerIn: parent
                visible: !detailsState.isLoading && detailsState.hasError
            }
        }
    }
}
