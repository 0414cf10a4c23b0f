import QtQuick
import QtQuick.Layouts
import Velbrook.Kiosk

// A section of label and value rows.
InformationSection {
    id: table

    // [{key, label, value}]
    property var rows: []

    Repeater {
        model: table.rows

        DesktopInformationTableRow {
            Layout.fillWidth: true
        }
    }
}
