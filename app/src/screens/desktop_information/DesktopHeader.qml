import QtQuick
import Velbrook.Kiosk

// The right end of the information screen's title bar: the verify button once the data is there.
Item {
    id: header

    property bool loading: true
    property bool failed: false
    required property DesktopInformationState information

    implicitWidth: verify.visible ? verify.implicitWidth : 0
    implicitHeight: verify.implicitHeight

    VerifyButton {
        id: verify
        anchors.right: parent.right
        visible: !header.loading && !header.failed
        information: header.information
    }
}
