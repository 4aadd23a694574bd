import QtQuick
import Tarvik

// One figure of the tray popover: its symbol on a faint tile of its tint, the value, the title.
Rectangle {
    id: card

    required property string title
    required property string value
    required property string icon
    required property color tint

    implicitHeight: content.implicitHeight + 24
    radius: 12
    color: Theme.colors.bgCard
    border.width: 1
    border.color: Theme.colors.border

    Column {
        id: content
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 12
        Rectangle {
            width: 24
            height: 24
            radius: 7
            color: Qt.rgba(card.tint.r, card.tint.g, card.tint.b, 0.12)
            SymbolIcon {
                anchors.centerIn: parent
                symbol: card.icon
                size: 13
                color: card.tint
            }
        }
        Column {
            spacing: 2
            Text {
                objectName: "value"
                text: card.value
                textFormat: Text.PlainText
                font: Theme.typography.labelLarge
                color: Theme.colors.textPrimary
            }
            Text {
                text: card.title
                textFormat: Text.PlainText
                font: Theme.typography.caption
                color: Theme.colors.textSecondary
            }
        }
    }
}
