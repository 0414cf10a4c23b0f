import QtQuick
import Velbrook.Kiosk

// The no-connection banner. status is the name of the session's connection status
// ("connected", "notConnected", "notConnectedToORBID"), as ConnectionWatcher.bannerStatus gives it:
//
//   ConnectionWatcher { id: connection }
//   NoConnectionMessage { visible: connection.bannerShown; status: connection.bannerStatus }
YellowErrorMessage {
    required property string status

    objectName: "noConnectionMessage"
    text: status === "notConnectedToORBID" ? Texts.clientConnectionFailed
                                           : Texts.serverConnectionFailedCheckInternet
}
