import QtQuick
import QtQuick.Layouts
import Velbrook.Kiosk

// The reporting notice and the link to the vendor's privacy policy.
BorderedBox {
    id: footer

    signal privacyPolicyClicked()

    objectName: "informationFooter"

    child: Item {
        implicitWidth: row.implicitWidth + 32
        implicitHeight: row.implicitHeight + 32

        RowLayout {
            id: row
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 24

            Text {
                text: Texts.reportingNotice
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMediumSize
                font.weight: Font.Light
                color: Theme.textDark
                Layout.fillWidth: true
            }

            RowLayout {
                spacing: 8

                Icon {
                    name: "license"
                    size: 24
                    color: Theme.primary
                }

                Text {
                    text: Texts.privacyPolicy
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyMediumSize
                    font.underline: true
                    color: Theme.primary

                    MouseArea {
                        objectName: "privacyPolicyLink"
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        activeFocusOnTab: true
                        Accessible.role: Accessible.Link
                        Accessible.name: parent.text
                        Accessible.onPressAction: footer.privacyPolicyClicked()
                        Keys.onReturnPressed: footer.privacyPolicyClicked()
                        Keys.onSpacePressed: footer.privacyPolicyClicked()
                        onClicked: footer.privacyPolicyClicked()

                        FocusRing { radius: 4; shown: parent.activeFocus }
                    }
                }
            }
        }
    }
}
