import QtQuick
import Tarvik

// The small "ON DEVICE" mark: a dot and the words in muted monospaced capitals.
Row {
    spacing: 6

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 5
        height: 5
        radius: 2.5
        color: Theme.colors.textMuted
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: "ON DEVICE"
        textFormat: Text.PlainText
        font.family: Theme.typography.mono.family
        font.pixelSize: 9
        font.weight: Font.DemiBold
        font.letterSpacing: 0.8
        color: Theme.colors.textMuted
    }
}
