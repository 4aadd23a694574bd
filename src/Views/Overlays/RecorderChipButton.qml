import QtQuick
import Tarvik

// One setting chip of the pill: symbol, short text and the menu chevrons on a faint capsule.
Item {
    id: chipButton

    required property var view
    property var chip
    signal clicked()

    width: row.implicitWidth + 18
    height: row.implicitHeight + 10

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(1, 1, 1, hover.hovered ? 0.18 : 0.12)
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            symbol: chipButton.chip ? chipButton.chip.symbol : ""
            size: 11
            color: Qt.rgba(1, 1, 1, 0.9)
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: chipButton.chip ? chipButton.chip.text : ""
            font: Theme.typography.captionBold
            color: Qt.rgba(1, 1, 1, 0.9)
        }
        DoubleChevronIcon {
            anchors.verticalCenter: parent.verticalCenter
            view: chipButton.view
        }
    }

    HoverHandler { id: hover }
    TapHandler { onTapped: chipButton.clicked() }
    ToolTipWindow {
        shown: hover.hovered
        text: chipButton.chip ? chipButton.chip.helpText : ""
        anchor: chipButton
    }
}
