import QtQuick
import Tarvik

// A plain push button for the pill's alert, so the alert needs no controls style.
Rectangle {
    id: button

    property string text
    property bool isDefault: false
    signal clicked()

    width: Math.max(label.implicitWidth + 24, 80)
    height: 28
    radius: 6
    color: isDefault ? system.highlight : system.button
    border.color: Qt.darker(color, 1.2)

    SystemPalette { id: system }

    Text {
        textFormat: Text.PlainText
        id: label
        anchors.centerIn: parent
        text: button.text
        font: Theme.typography.caption
        color: button.isDefault ? system.highlightedText : system.buttonText
    }

    TapHandler { onTapped: button.clicked() }
}
