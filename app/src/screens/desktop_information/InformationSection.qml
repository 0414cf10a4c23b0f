import QtQuick
import QtQuick.Layouts
import Velbrook.Kiosk

// One section of the information screen: a bordered box with the section's icon and title, and its
// content below them (laid out in a column; give the content Layout.fillWidth).
BorderedBox {
    id: section

    required property string icon
    required property string title
    default property alias content: body.data

    child: Item {
        implicitWidth: column.implicitWidth + 32
        implicitHeight: column.implicitHeight + 32

        ColumnLayout {
            id: column
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 12

            DesktopHeaderWithIcon {
                icon: section.icon
                title: section.title
                Layout.fillWidth: true
            }

            ColumnLayout {
                id: body
                spacing: 0
                Layout.fillWidth: true
            }
        }
    }
}
