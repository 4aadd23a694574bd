import QtQuick
import Tarvik

// A figure of the statistics page's bottom row: its symbol beside the label over the value.
Rectangle {
    id: card

    property string icon
    property string label
    property string value

    implicitHeight: Math.max(symbol.height, texts.implicitHeight) + 32
    radius: 12
    color: Theme.colors.bgCard
    border.width: 1
    border.color: Qt.alpha(Theme.colors.border, 0.5)

    SymbolIcon {
        id: symbol
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        symbol: card.icon
        size: 14
        color: Theme.colors.textMuted
    }
    Column {
        id: texts
        x: symbol.x + symbol.width + 12
        width: parent.width - x - 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            width: parent.width
            elide: Text.ElideRight
            text: card.label
            textFormat: Text.PlainText
            font: Theme.typography.captionSmall
            color: Theme.colors.textSecondary
        }
        Text {
            objectName: "value"
            width: parent.width
            elide: Text.ElideRight
            text: card.value
            textFormat: Text.PlainText
            font: Theme.typography.labelMedium
            color: Theme.colors.textPrimary
        }
    }
}
