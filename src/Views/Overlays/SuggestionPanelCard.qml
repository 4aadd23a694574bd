import QtQuick
import Tarvik

// The rounded card both contents of the suggestion panel sit on: the content column inset by the
// paddings, on the card colour with a 1-point outline, and 1 more point all round.
Item {
    id: card

    property real horizontalPadding
    property real verticalPadding
    property alias spacing: column.spacing
    default property alias content: column.data

    implicitHeight: column.implicitHeight + 2 * verticalPadding + 2

    Rectangle {
        anchors.fill: parent
        anchors.margins: 1
        radius: 10
        color: Theme.colors.bgCard
        border.width: 1
        border.color: Theme.colors.border
    }
    Column {
        id: column
        x: card.horizontalPadding + 1
        y: card.verticalPadding + 1
        width: card.width - 2 * (card.horizontalPadding + 1)
    }
}
