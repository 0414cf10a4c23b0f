import QtQuick
import QtQuick.Controls
import Velbrook.Kiosk

// The search text: set on the filters 300 ms after the last keystroke; the clear icon empties it
// at once. The field is the user's: it takes the applied text once, when it is made, and is never
// rewritten from it afterwards (the filters change on every daemon report, and a binding would put
// back the old text over what is being typed).
TextField {
    id: field

    required property DesktopHomeScreenState home

    objectName: "searchField"
    implicitHeight: 40
    leftPadding: 8 + 24 + 8
    rightPadding: clearIcon.visible ? 8 + 24 + 8 : 12
    verticalAlignment: TextInput.AlignVCenter
    placeholderText: Texts.search
    placeholderTextColor: Theme.onSurfaceVariant
    font.family: Theme.fontFamily
    font.pixelSize: Theme.bodyMediumSize
    color: Theme.onSurface
    selectByMouse: true
    Component.onCompleted: text = field.home.searchText

    background: Rectangle {
        radius: 8
        color: Theme.surface
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? Theme.primary : Theme.tertiary
    }

    onTextEdited: debounce.restart()

    Timer {
        id: debounce
        objectName: "searchDebounce"
        interval: 300
        onTriggered: field.home.setSearchText(field.text)
    }

    Icon {
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        name: "search"
        size: 24
        color: Theme.onSurfaceVariant
        Accessible.role: Accessible.Graphic
        Accessible.name: "search-icon"
    }

    Icon {
        id: clearIcon
        objectName: "clearSearchTerm"
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        name: "close"
        size: 24
        color: "black"
        visible: field.home.searchText !== ""
        Accessible.role: Accessible.Button
        Accessible.name: "clear-search-term"

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                debounce.stop()
                field.clear()
                field.home.setSearchText("")
            }
        }
    }
}
