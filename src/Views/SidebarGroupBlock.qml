import QtQuick
import Tarvik

// One group of sidebar rows under its heading, if it has one. A row is highlighted only when the
// selection names it, so no selection highlights none.
Column {
    id: block

    // {title, items: [{id, icon}]}
    property var group
    property string selection

    signal activated(string item)

    spacing: 2

    Text {
        visible: block.group.title !== ""
        text: block.group.title
        textFormat: Text.PlainText
        leftPadding: 12
        rightPadding: 12
        bottomPadding: 4
        font: Theme.typography.captionSmall
        color: Theme.colors.textMuted
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Repeater {
        model: block.group.items
        SidebarButton {
            required property var modelData
            width: block.width
            title: modelData.id
            icon: modelData.icon
            isSelected: block.selection !== "" && block.selection === modelData.id
            onClicked: block.activated(modelData.id)
        }
    }
}
