import QtQuick
import Tarvik

// A titled list of notes under a history version: the title with its symbol, then one wrapped
// line per note.
Column {
    id: group

    property string title
    property string symbol
    property var lines: []

    spacing: 4

    Row {
        spacing: 6
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            symbol: group.symbol
            size: 11
            color: Theme.colors.textMuted
        }
        Text {
            text: group.title
            textFormat: Text.PlainText
            font: Theme.typography.caption
            color: Theme.colors.textMuted
        }
    }
    Repeater {
        model: group.lines
        Text {
            required property string modelData
            width: group.width
            text: modelData
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.typography.bodySmall
            color: Theme.colors.textSecondary
        }
    }
}
