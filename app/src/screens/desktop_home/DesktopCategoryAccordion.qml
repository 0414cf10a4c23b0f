import QtQuick
import Velbrook.Kiosk

// One line of the category tree: the highlight row with caret and label. Sub-categories of an
// expanded entry are lines of their own below it.
Item {
    id: entry

    required property CategoryTreeModel tree
    required property real rowWidth
    required property int index
    required property var categoryId
    required property string name
    required property string iconData
    required property var iconBytes
    required property int indent
    required property bool hasChildren
    required property bool expanded
    required property bool selected
    // The tree has the keyboard and this is its row.
    property bool keyboardCurrent: false

    readonly property bool isHovered: area.containsMouse
    readonly property string label: categoryId === 0 ? Texts.allCategories : name

    objectName: "category-" + label
    width: rowWidth
    height: 2 + 40 + 2
    implicitWidth: line.x + line.implicitWidth + 24
    Accessible.role: Accessible.TreeItem
    Accessible.name: label
    Accessible.description: hasChildren ? (expanded ? Texts.expanded : Texts.collapsed) : ""
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.onPressAction: tree.select(index)
    Accessible.onToggleAction: if (hasChildren) tree.toggle(index)

    Rectangle {
        objectName: "highlight-" + entry.label
        y: 2
        width: entry.rowWidth
        height: 40
        color: entry.selected ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.25)
             : entry.isHovered ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.10)
             : "transparent"

        FocusRing {
            objectName: "categoryFocusRing"
            anchors.margins: 2
            radius: 4
            shown: entry.keyboardCurrent
        }
    }

    MouseArea {
        id: area
        y: 2
        width: entry.rowWidth
        height: 40
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: entry.tree.select(entry.index)
        onDoubleClicked: entry.tree.toggle(entry.index)
    }

    Row {
        id: line
        x: entry.indent + 8
        y: 2 + 8
        height: 24

        Icon {
            id: caret
            objectName: entry.name + (entry.expanded ? "-close" : "-open")
            visible: entry.hasChildren
            anchors.verticalCenter: parent.verticalCenter
            name: entry.expanded ? "caret--down" : "caret--right"
            size: 16
            color: Theme.textDark

            MouseArea {
                anchors.fill: parent
                anchors.margins: -4
                cursorShape: Qt.PointingHandCursor
                onClicked: entry.tree.toggle(entry.index)
            }
        }
        Item {
            width: entry.hasChildren ? 8 : 24
            height: 1
        }
        CategoryLabel {
            anchors.verticalCenter: parent.verticalCenter
            iconData: entry.iconData
            iconBytes: entry.iconBytes
            name: entry.label
            color: entry.selected ? Theme.textDark : Theme.primary
        }
    }
}
