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
    Accessible.name: Texts.search
    Accessible.searchEdit: true
    Component.onCompleted: text = field.home.searchText

    Shortcut {
        sequence: "Ctrl+F"
        onActivated: field.forceActiveFocus(Qt.ShortcutFocusReason)
    }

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

    // Decoration: the field itself is named "Search".
    Icon {
        objectName: "search-icon"
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        name: "search"
        size: 24
        color: Theme.onSurfaceVariant
    }

    AbstractButton {
        id: clearIcon
        objectName: "clearSearchTerm"
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: 24
        implicitHeight: 24
        visible: field.home.searchText !== ""
        // Tab stops at the field only; its text is cleared by keyboard as anywhere else.
        focusPolicy: Qt.NoFocus
        Accessible.name: Texts.clearSearch
        Accessible.onPressAction: clicked()
        onClicked: {
            debounce.stop()
            field.clear()
            field.home.setSearchText("")
        }

        contentItem: Icon {
            objectName: "clear-search-term"
            name: "close"
            size: 24
            color: "black"
        }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }
}
