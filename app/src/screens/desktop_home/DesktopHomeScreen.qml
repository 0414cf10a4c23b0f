import QtQuick
import QtQuick.Controls
import Velbrook.Kiosk

// The home page: the top bar above a split view of the category sidebar and the fileset list.
// What is shown when lives in DesktopHomeScreenState; this file lays it out.
Item {
    id: page

    required property KioskAppState appState

    DesktopHomeScreenState {
        id: homeState
        objectName: "homeState"
        appState: page.appState
    }

    // A hidden window draws no frames: the page counts as shown once it is built.
    Component.onCompleted: {
        homeState.layoutPanes(page.width)
        homeState.start()
    }
    onWidthChanged: homeState.layoutPanes(page.width)

    // Behind the locked-device dialog nothing of the catalogue is drawn.
    Loader {
        anchors.fill: parent
        active: !homeState.bodyHidden
        sourceComponent: Item {
            objectName: "homeBody"

            Item {
                id: topBarBox
                anchors { left: parent.left; right: parent.right; top: parent.top }
                height: 24 + topBar.height + 16 + 2

                DesktopTopBar {
                    id: topBar
                    anchors { left: parent.left; right: parent.right; top: parent.top }
                    anchors { leftMargin: 24; rightMargin: 24; topMargin: 24 }
                    home: homeState
                    appState: page.appState
                }
                Rectangle {
                    anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                    height: 2
                    color: Theme.boxBorder
                }
            }

            SplitView {
                id: split
                objectName: "homeSplitView"
                anchors { left: parent.left; right: parent.right; top: topBarBox.bottom; bottom: parent.bottom }
                orientation: Qt.Horizontal

                handle: Rectangle {
                    implicitWidth: 2
                    color: SplitHandle.pressed || SplitHandle.hovered
                           ? Theme.primary
                           : Theme.tertiary
                    // A wider grip than the line itself.
                    containmentMask: Item { x: -4; width: 10; height: parent ? parent.height : 0 }
                }

                onResizingChanged: {
                    if (!resizing)
                        homeState.setPaneSizes(sidebar.width, listPane.width)
                }

                DesktopHomeSidebar {
                    id: sidebar
                    SplitView.minimumWidth: 256
                    SplitView.preferredWidth: homeState.sidebarPaneSize
                    home: homeState
                    onWidthChanged: if (split.resizing) homeState.syncHorizontalScrollWidth()
                }

                Item {
                    id: listPane
                    objectName: "filesetListPane"
                    SplitView.minimumWidth: homeState.listPaneMinimum
                    SplitView.fillWidth: true
                    clip: true

                    ConnectionWatcher { id: connection }

                    Loader {
                        id: banner
                        objectName: "noConnectionBanner"
                        anchors { left: parent.left; right: parent.right; top: parent.top }
                        anchors { leftMargin: 16; rightMargin: 24; topMargin: 16 }
                        active: connection.bannerShown
                        visible: active
                        height: active && item ? item.implicitHeight : 0
                        sourceComponent: NoConnectionMessage {
                            status: connection.bannerStatus
                        }
                    }

                    Item {
                        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                        anchors.top: banner.active ? banner.bottom : parent.top

                        FilesetsList {
                            anchors.fill: parent
                            anchors { leftMargin: 16; topMargin: 16; bottomMargin: 24 }
                            visible: !homeState.hasError
                            home: homeState
                        }
                        Loader {
                            anchors.centerIn: parent
                            active: homeState.hasError
                            sourceComponent: FailedToLoadData {}
                        }
                    }
                }
            }

            Connections {
                target: homeState
                // A drag breaks the size binding; a new window width brings the stored sizes back.
                function onPaneSizesChanged() {
                    sidebar.SplitView.preferredWidth = homeState.sidebarPaneSize
                }
            }
        }
    }
}
