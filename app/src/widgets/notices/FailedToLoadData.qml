import QtQuick
import QtQuick.Layouts
import Velbrook.Kiosk

// What a screen shows instead of data it could not load; centre it in the free space.
//
//   FailedToLoadData { anchors.centerIn: parent }
ColumnLayout {
    id: notice

    objectName: "failedToLoadData"
    spacing: 8

    ConnectionWatcher { id: connection }

    Icon {
        name: "data--error"
        size: 48
        color: Theme.onSurfaceVariant
        Layout.alignment: Qt.AlignHCenter
    }

    Text {
        text: Texts.failedToLoadData
        font.family: Theme.fontFamily
        font.pixelSize: 20
        font.weight: Font.DemiBold
        color: "black"
        Layout.alignment: Qt.AlignHCenter
    }

    Text {
        objectName: "failedToLoadDataHint"
        // The server lines do not apply when it is the kiosk's own link to the daemon that is down.
        visible: connection.status !== "notConnectedToORBID"
        text: Texts.connectionToServerFailed + "\n" + Texts.checkInternetConnection
        horizontalAlignment: Text.AlignHCenter
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodyMediumSize
        color: Theme.onSurfaceVariant
        Layout.alignment: Qt.AlignHCenter
    }
}
