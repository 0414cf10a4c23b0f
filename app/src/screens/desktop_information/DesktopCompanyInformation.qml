import QtQuick
import QtQuick.Layouts
import Velbrook.Kiosk

// The organisation's name, address, phone and e-mail; a note while there is nothing to show.
Item {
    id: company

    required property DesktopInformationState information

    objectName: "companyInformation"
    implicitHeight: information.hasCompanyInformation ? grid.implicitHeight : empty.implicitHeight + 16
    Layout.fillWidth: true

    Text {
        id: empty
        objectName: "noCompanyInformation"
        anchors.centerIn: parent
        visible: !company.information.hasCompanyInformation
        text: Texts.noCompanyInformationAvailable
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodyMediumSize
        color: Theme.onSurfaceVariant
    }

    ColumnGrid {
        id: grid
        width: parent.width
        visible: company.information.hasCompanyInformation
        columnCount: 2
        expandCells: true
        rowSpacing: 16
        columnSpacing: 16

        ColumnLayout {
            spacing: 4

            OverflowingText {
                objectName: "companyName"
                text: company.information.companyName
                maxLines: 1
                font.pixelSize: Theme.bodyLargeSize
                font.weight: Font.Bold
                color: Theme.textDark
                Layout.fillWidth: true
            }

            OverflowingText {
                objectName: "companyAddress"
                text: company.information.companyAddress
                maxLines: 6
                shrinkToText: true
                color: Theme.onSurfaceVariant
                Layout.fillWidth: true
            }
        }

        ColumnLayout {
            spacing: 8

            LinkRowItem {
                objectName: "companyPhone"
                value: company.information.companyPhone
                uri: company.information.companyPhoneUri
                icon: "phone"
                onActivated: company.information.openLink(uri)
                Layout.fillWidth: true
            }

            LinkRowItem {
                objectName: "companyEmail"
                value: company.information.companyEmail
                uri: company.information.companyEmailUri
                icon: "email"
                onActivated: company.information.openLink(uri)
                Layout.fillWidth: true
            }
        }
    }
}
