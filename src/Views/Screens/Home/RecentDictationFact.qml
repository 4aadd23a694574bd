import QtQuick
import Tarvik

// A small symbol and its figure, under a recent dictation.
Row {
    id: fact

    required property string symbol
    required property string text

    spacing: 4

    SymbolIcon {
        anchors.verticalCenter: parent.verticalCenter
        symbol: fact.symbol
        size: 11
        color: Theme.colors.textMuted
    }
    Text {
        objectName: "value"
        anchors.verticalCenter: parent.verticalCenter
        text: fact.text
        textFormat: Text.PlainText
        font: Theme.typography.captionSmall
        color: Theme.colors.textMuted
    }
}
