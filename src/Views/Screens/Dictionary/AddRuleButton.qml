import QtQuick
import Tarvik

// "Add Rule": a plus and the label on the primary fill. The header and the empty state each show
// one, at their own insets.
Rectangle {
    id: button

    property real horizontalPadding: 14
    property real verticalPadding: 8

    signal clicked()

    implicitWidth: label.implicitWidth + 2 * horizontalPadding
    implicitHeight: label.implicitHeight + 2 * verticalPadding
    radius: 8
    color: Theme.colors.accentPrimary
    opacity: tap.pressed ? 0.8 : 1

    Accessible.role: Accessible.Button
    Accessible.name: "Add Rule"
    Accessible.onPressAction: button.clicked()

    Row {
        id: label
        anchors.centerIn: parent
        spacing: 6
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            symbol: "plus"
            size: 12
            color: Theme.colors.bgApp
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Add Rule"
            textFormat: Text.PlainText
            font: Theme.typography.labelMedium
            color: Theme.colors.bgApp
        }
    }
    TapHandler {
        id: tap
        onTapped: button.clicked()
    }
}
