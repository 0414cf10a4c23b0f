import QtQuick
import Velbrook.Kiosk

// Stands in for an icon that is still loading: a shimmering 24 × 24 box, centred.
ShimmerWrapper {
    implicitWidth: 24
    implicitHeight: 24

    LoadingContainer {
        anchors.centerIn: parent
        width: 24
        height: 24
    }
}
