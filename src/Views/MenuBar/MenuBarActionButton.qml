import QtQuick
import Tarvik

// A button of the tray popover: a symbol and a word on the hover colour, centred in whatever
// width it is given, without other chrome.
Item {
    id: button

    required property string symbol
    required property string text
    property font font: Theme.typography.labelMedium
    property color foreground: Theme.colors.textPrimary
    property real symbolSize: 13
    property real horizontalPadding: 10
    property real verticalPadding: 10
    property real radius: 10

    signal clicked()

    implicitWidth: label.implicitWidth + 2 * horizontalPadding
    implicitHeight: label.implicitHeight + 2 * verticalPadding
    opacity: tap.pressed ? 0.8 : 1

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: button.clicked()

    Rectangle {
        anchors.fill: parent
        radius: button.radius
        color: Theme.colors.bgHover
    }
    Row {
        id: label
        anchors.centerIn: parent
        spacing: 6
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            symbol: button.symbol
            size: button.symbolSize
            color: button.foreground
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            textFormat: Text.PlainText
            font: button.font
            color: button.foreground
        }
    }
    TapHandler {
        id: tap
        onTapped: button.clicked()
    }
}
