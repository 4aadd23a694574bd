import QtQuick
import Tarvik

// The shared card: content inset by `padding` on the card colour, a 1-point outline centred on
// the rounded edge, and the card shadows.
Item {
    id: card

    required property real padding
    required property real cornerRadius
    default property alias content: body.data

    implicitWidth: body.childrenRect.width + 2 * padding
    implicitHeight: body.childrenRect.height + 2 * padding

    CardShadow {
        anchors.fill: parent
        cornerRadius: card.cornerRadius
    }
    Rectangle {
        anchors.fill: parent
        radius: card.cornerRadius
        color: Theme.colors.bgCard
    }
    Item {
        id: body
        anchors.fill: parent
        anchors.margins: card.padding
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: -0.5
        radius: card.cornerRadius + 0.5
        color: "transparent"
        border.width: 1
        border.color: Theme.colors.border
    }
}
