import QtQuick
import QtQuick.Layouts
import Velbrook.Kiosk

// The card every kiosk dialog is drawn on: the surface colour with 8-pixel corners and a column
// of the dialog's rows inside the given padding. For assistive technology it is a dialog; give it
// the dialog's title as Accessible.name.
//
//   DialogFrame { padding: 24; Text { ... }; RowLayout { ... } }
Rectangle {
    id: frame

    default property alias rows: column.data
    property real padding: 24
    property real topPadding: padding
    property real bottomPadding: padding
    property real leftPadding: padding
    property real rightPadding: padding
    property alias spacing: column.spacing

    implicitWidth: column.implicitWidth + leftPadding + rightPadding
    implicitHeight: column.implicitHeight + topPadding + bottomPadding
    color: Theme.surface
    radius: Theme.dialogRadius
    Accessible.role: Accessible.Dialog

    ColumnLayout {
        id: column
        x: frame.leftPadding
        y: frame.topPadding
        width: frame.width - frame.leftPadding - frame.rightPadding
        spacing: 0
    }
}
