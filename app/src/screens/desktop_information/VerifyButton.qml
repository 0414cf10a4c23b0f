import QtQuick
import QtQuick.Controls
import Velbrook.Kiosk

// "Verify Device": asks the daemon to verify this device, at most once per opening of the screen.
Button {
    id: button

    required property DesktopInformationState information

    objectName: "verifyButton"
    implicitWidth: Math.max(188, contentItem.implicitWidth + leftPadding + rightPadding)
    implicitHeight: 40
    leftPadding: 20
    rightPadding: 20
    hoverEnabled: true
    enabled: information.verifyEnabled
    text: information.verifyCaption
    Accessible.name: text
    Accessible.onPressAction: clicked()
    onClicked: information.verify()

    FocusRing { radius: Theme.raisedButtonRadius + 3 }

    contentItem: Text {
        text: button.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.family: Theme.fontFamily
        font.pixelSize: Theme.labelLargeSize
        font.weight: Font.DemiBold
        color: button.enabled ? Theme.raisedButtonForeground : Theme.raisedButtonDisabledForeground
    }

    background: Rectangle {
        radius: Theme.raisedButtonRadius
        color: button.enabled ? Theme.raisedButtonBackground : Theme.raisedButtonDisabledBackground

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: "white"
            opacity: button.down ? 0.16 : button.hovered ? 0.08 : 0
        }
    }
}
