import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velbrook.Kiosk

// The details page's app bar: "Back" on the left, the fileset's actions on the right once loaded.
BorderedBox {
    id: bar

    required property DesktopFilesetDetailsState detailsState

    borders: [BorderedBox.Bottom]
    borderColor: Theme.tertiary
    implicitHeight: 80

    Item {
        RowLayout {
            anchors.fill: parent
            anchors.rightMargin: 24
            spacing: 0

            Item {
                Layout.preferredWidth: 120
                Layout.fillHeight: true

                AbstractButton {
                    id: back
                    objectName: "detailsBackButton"
                    anchors.centerIn: parent
                    hoverEnabled: true
                    leftPadding: 12
                    rightPadding: 12
                    topPadding: 8
                    bottomPadding: 8
                    Accessible.name: Texts.back
                    Accessible.onPressAction: clicked()
                    onClicked: Navigator.pop()

                    FocusRing {}

                    contentItem: RowLayout {
                        spacing: 8
                        Icon {
                            name: "arrow--left"
                            size: 20
                            color: "black"
                        }
                        Text {
                            text: Texts.back
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.titleMediumSize
                            font.weight: 600
                            color: "black"
                        }
                    }

                    background: Rectangle {
                        radius: 8
                        color: "black"
                        opacity: back.down ? 0.1 : back.hovered ? 0.05 : 0
                    }
                }
            }

            Item { Layout.fillWidth: true }

            RowLayout {
                objectName: "detailsActions"
                visible: !bar.detailsState.isLoading
                spacing: 16

                FilesetActions {
                    visible: bar.detailsState.hasDetails
                    fileset: bar.detailsState.fileset
                    showIcons: true
                    showSplitActions: false
                    Layout.preferredWidth: implicitWidth
                    Layout.preferredHeight: 32
                    onLocked: Navigator.redirectToHomeScreen()
                }

                FilesetAction {
                    objectName: "reinstallButton"
                    visible: bar.detailsState.reinstallShown
                    text: Texts.reinstall
                    icon: "reset"
                    iconColor: Theme.textDark
                    foregroundColor: Theme.textDark
                    borderColor: Theme.textDark
                    backgroundColor: Theme.surface
                    onActivated: bar.detailsState.reinstall()
                }

                FilesetAction {
                    objectName: "goToAppStoreButton"
                    visible: bar.detailsState.goToAppStoreShown
                    text: Texts.goToAppStore
                    icon: "reset2"
                    buttonWidth: 175
                    buttonHeight: 32
                    iconColor: Theme.textDark
                    foregroundColor: Theme.textDark
                    borderColor: Theme.textDark
                    backgroundColor: Theme.surface
                    onActivated: bar.detailsState.goToAppStore()
                }
            }
        }
    }
}
