import QtQuick
import Tarvik

// A rule card's small symbol button: muted until the pointer is over it, then on the hover fill.
// It takes its clicks whole, so the card beneath does not see them.
Item {
    id: button

    property string symbol
    property string accessibleName

    signal clicked()

    implicitWidth: 24
    implicitHeight: 24

    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: button.clicked()

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: hover.hovered ? Theme.colors.bgHover : "transparent"
    }
    SymbolIcon {
        anchors.centerIn: parent
        symbol: button.symbol
        size: 12
        color: hover.hovered ? Theme.colors.textPrimary : Theme.colors.textMuted
    }
    HoverHandler {
        id: hover
    }
    MouseArea {
        anchors.fill: parent
        onClicked: button.clicked()
    }
}
