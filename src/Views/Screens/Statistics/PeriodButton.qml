import QtQuick
import Tarvik

// One period of the statistics page: its title, on the hover fill while it is the chosen one.
Item {
    id: button

    property string title
    property bool isSelected

    signal clicked()

    implicitWidth: label.implicitWidth + 28
    implicitHeight: label.implicitHeight + 14

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.checkable: true
    Accessible.checked: isSelected
    Accessible.onPressAction: button.clicked()

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: button.isSelected ? Theme.colors.bgHover : "transparent"
    }
    Text {
        id: label
        anchors.centerIn: parent
        text: button.title
        textFormat: Text.PlainText
        font: Theme.typography.labelMedium
        color: button.isSelected ? Theme.colors.textPrimary : Theme.colors.textMuted
    }
    TapHandler {
        onTapped: button.clicked()
    }
}
