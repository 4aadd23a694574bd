import QtQuick
import Tarvik

// A figure of the statistics page's top row: its symbol, the value large, the label under it.
Rectangle {
    id: card

    property string icon
    property string label
    property string value

    implicitHeight: column.implicitHeight + 40
    radius: 12
    color: Theme.colors.bgCard
    border.width: 1
    border.color: Qt.alpha(Theme.colors.border, 0.5)

    Column {
        id: column
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 12
        SymbolIcon {
            symbol: card.icon
            size: 16
            color: Theme.colors.textMuted
        }
        Text {
            objectName: "value"
            width: parent.width
            elide: Text.ElideRight
            text: card.value
            textFormat: Text.PlainText
            font: Theme.typography.statValue
            color: Theme.colors.textPrimary
        }
        Text {
            width: parent.width
            elide: Text.ElideRight
            text: card.label
            textFormat: Text.PlainText
            font: Theme.typography.captionSmall
            color: Theme.colors.textSecondary
        }
    }
}
