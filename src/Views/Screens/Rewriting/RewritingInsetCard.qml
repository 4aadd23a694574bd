import QtQuick
import Tarvik

// A card inside the connection card: its children stacked 8 apart, inset 12 on the hover tint.
// A plain column, so that wrapped lines count in its height at once.
Rectangle {
    id: card

    default property alias content: stack.data

    implicitHeight: stack.implicitHeight + 24
    radius: 10
    color: Theme.colors.bgHover

    Column {
        id: stack
        x: 12
        y: 12
        width: card.width - 24
        spacing: 8
    }
}
