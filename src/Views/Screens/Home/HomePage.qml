import QtQuick
import Tarvik

Item {
    required property HomeViewModel viewModel

    Text {
        anchors.centerIn: parent
        text: "Home"
        textFormat: Text.PlainText
        font: Theme.typography.displaySmall
        color: Theme.colors.textMuted
    }
}
