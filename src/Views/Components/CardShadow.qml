import QtQuick
import Tarvik

// The two faint card shadows, for a card that draws its own background: anchor it to the card.
Item {
    id: shadow

    property real cornerRadius: 12

    DropShadow {
        anchors.fill: parent
        anchors.margins: -reach
        cornerRadius: shadow.cornerRadius
        shadowOpacity: 0.04
        blur: 8
        offsetY: 2
    }
    DropShadow {
        anchors.fill: parent
        anchors.margins: -reach
        cornerRadius: shadow.cornerRadius
        shadowOpacity: 0.02
        blur: 1
        offsetY: 1
    }
}
