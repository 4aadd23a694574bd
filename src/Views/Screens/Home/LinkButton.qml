import QtQuick
import Tarvik

// A frameless "Open …" button of the Home cards: the words and an arrow after them.
Item {
    id: button

    property string text

    signal clicked()

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight
    opacity: tap.pressed ? 0.6 : 1

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: button.clicked()

    Row {
        id: label
        spacing: 6
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            textFormat: Text.PlainText
            font: Theme.typography.labelSmall
            color: Theme.colors.textSecondary
        }
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            symbol: "arrow.right"
            size: 11
            color: Theme.colors.textSecondary
        }
    }
    TapHandler {
        id: tap
        onTapped: button.clicked()
    }
}
