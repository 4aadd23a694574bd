import QtQuick
import QtQuick.Controls
import Tarvik

// A small "Export" button for a page header. Assistive technologies read `accessibilityLabel`
// instead of the visible word, and it is the hover help too.
Item {
    id: button

    property string accessibilityLabel

    signal clicked()

    implicitWidth: label.implicitWidth + 24
    implicitHeight: label.implicitHeight + 14

    Accessible.role: Accessible.Button
    Accessible.name: accessibilityLabel
    Accessible.onPressAction: button.clicked()
    TVToolTip {
        visible: hover.hovered
        text: button.accessibilityLabel
    }

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: Theme.colors.bgHover
    }
    Row {
        id: label
        anchors.centerIn: parent
        spacing: 6
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            symbol: "square.and.arrow.up"
            size: 12
            color: Theme.colors.textSecondary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Export"
            textFormat: Text.PlainText
            font: Theme.typography.labelSmall
            color: Theme.colors.textSecondary
        }
    }
    HoverHandler {
        id: hover
    }
    TapHandler {
        onTapped: button.clicked()
    }
}
