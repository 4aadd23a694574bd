import QtQuick
import QtQuick.Layouts
import Tarvik

// A card inside the connection card: its children stacked 8 apart, inset 12 on the hover tint.
// A plain column, so that wrapped lines count in its height at once.
Rectangle {
    id: card

    default property alias content: stack.data

    // A new height that arrives while the surrounding layout arranges its items is lost to it, so
    // the layout is given it once that is over.
    property real settledHeight: implicitHeight

    function settle() {
        settledHeight = implicitHeight;
    }

    implicitHeight: stack.implicitHeight + 24
    Layout.preferredHeight: settledHeight
    onImplicitHeightChanged: Qt.callLater(settle)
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
