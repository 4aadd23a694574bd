import QtQuick
import QtQuick.Controls
import Tarvik

// The trash button of a downloaded speech model. Its circle shows only with `showsBackground`,
// and the button keeps its size either way, so nothing beside it moves when the circle appears.
Item {
    id: button

    required property string modelName
    property bool showsBackground: false

    signal clicked()

    implicitWidth: 13 + 16
    implicitHeight: 13 + 16

    Accessible.role: Accessible.Button
    Accessible.name: "Remove " + modelName + " from this computer"
    Accessible.onPressAction: button.clicked()
    TVToolTip {
        visible: hover.hovered
        text: "Remove from this computer"
    }

    Rectangle {
        objectName: "removeCircle"
        anchors.fill: parent
        radius: width / 2
        color: Theme.colors.textPrimary
        opacity: button.showsBackground ? 0.06 : 0
    }
    SymbolIcon {
        anchors.centerIn: parent
        symbol: "trash"
        size: 13
        color: Theme.colors.textMuted
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: button.clicked()
    }
}
