import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velbrook.Kiosk

// What the kiosk knows about this computer and its management, pushed by the sidebar's "Device Info"
// entry. Its "Back" button is the only way back; the data refreshes every 2 seconds while it is open.
Item {
    id: screen

    objectName: "informationScreen"

    DesktopInformationState { id: info }

    // The page is leaving: timer, subscription and requests end, late results are dropped.
    StackView.onDeactivating: info.dispose()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        BorderedBox {
            objectName: "informationTitleBar"
            borders: [BorderedBox.Bottom]
            borderColor: Theme.tertiary
            implicitHeight: 80
            Layout.fillWidth: true

            Item {
                InformationBackButton {
                    anchors.left: parent.left
                    anchors.leftMargin: 24
                    anchors.verticalCenter: parent.verticalCenter
                    onClicked: Navigator.popRouteOf(screen)
                }

                DesktopHeader {
                    anchors.right: parent.right
                    anchors.rightMargin: 24
                    anchors.verticalCenter: parent.verticalCenter
                    loading: info.isLoading
                    failed: info.hasError
                    information: info
                }
            }
        }

        NoConnectionMessage {
            visible: info.bannerShown
            status: info.bannerStatus
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 16
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            FailedToLoadData {
                anchors.centerIn: parent
                visible: info.hasError
            }

            LoadingIndicator {
                objectName: "informationLoading"
                anchors.centerIn: parent
                visible: !info.hasError && info.isLoading
            }

            Flickable {
                id: content
                objectName: "informationContent"
                anchors.fill: parent
                visible: !info.hasError && !info.isLoading
                clip: true
                contentWidth: width
                contentHeight: column.implicitHeight + 48
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                ColumnLayout {
                    id: column
                    x: 24
                    y: 24
                    width: content.width - 48
                    spacing: 24

                    ColumnGrid {
                        objectName: "informationSections"
                        columnCount: 2
                        expandCells: true
                        equalHeight: true
                        rowSpacing: 24
                        columnSpacing: 24
                        Layout.fillWidth: true
                        Layout.preferredHeight: implicitHeight

                        DesktopInformationTable {
                            objectName: "deviceSection"
                            icon: "information"
                            title: Texts.deviceInformation
                            rows: info.deviceRows
                        }

                        DesktopInformationTable {
                            objectName: "serverSection"
                            icon: "bare-metal-server"
                            title: Texts.serverInformation
                            rows: info.serverRows
                        }

                        InformationSection {
                            objectName: "companySection"
                            icon: "enterprise"
                            title: Texts.companyInformation

                            DesktopCompanyInformation { information: info }
                        }

                        InformationSection {
                            objectName: "boostersSection"
                            icon: "rocket"
                            title: info.boostersTitle

                            DesktopBoosters { addresses: info.boosterLines }
                        }
                    }

                    DesktopFooter {
                        Layout.fillWidth: true
                        onPrivacyPolicyClicked: info.openPrivacyPolicy()
                    }

                    RowLayout {
                        spacing: 24
                        Layout.fillWidth: true

                        Text {
                            objectName: "appVersionText"
                            text: info.appVersionText
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodySmallSize
                            color: Theme.onSurfaceVariant
                        }

                        Text {
                            objectName: "buildNumberText"
                            text: info.buildNumberText
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodySmallSize
                            color: Theme.onSurfaceVariant
                        }

                        Item { Layout.fillWidth: true }

                        Text {
                            objectName: "copyrightText"
                            text: info.copyrightText
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodySmallSize
                            color: Theme.onSurfaceVariant
                        }
                    }
                }
            }
        }
    }
}
