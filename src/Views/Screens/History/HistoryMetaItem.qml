import QtQuick
import Tarvik

// One item of a history card's meta line: a separator before all but the first, then an icon
// (a symbol, or the app's own icon, which takes no space when there is none) and a text.
Row {
    id: item

    property bool hasSeparator: false
    property string symbol
    property string iconSource
    property string text

    spacing: 4

    Text {
        visible: item.hasSeparator
        rightPadding: 8
        text: "•"
        textFormat: Text.PlainText
        font: Theme.typography.captionSmall
        color: Theme.colors.textMuted
        opacity: 0.5
    }
    SymbolIcon {
        anchors.verticalCenter: parent.verticalCenter
        visible: item.symbol !== ""
        symbol: item.symbol !== "" ? item.symbol : "clock"
        size: 10
        color: Theme.colors.textMuted
    }
    Image {
        objectName: "history-app-icon"
        anchors.verticalCenter: parent.verticalCenter
        visible: item.iconSource !== "" && status === Image.Ready
        width: 13
        height: 13
        source: item.iconSource
        sourceSize: Qt.size(26, 26)
        cache: false
        Accessible.ignored: true
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: item.text
        textFormat: Text.PlainText
        font: Theme.typography.captionSmall
        color: Theme.colors.textMuted
    }
}
