import QtQuick
import Tarvik

// One tab of a page's tab strip: its symbol and title, on a pale fill while selected.
Item {
    id: button

    property string title
    property string icon
    property bool isSelected

    signal clicked()

    readonly property color foreground: isSelected ? Theme.colors.textPrimary : Theme.colors.textMuted

    implicitWidth: label.implicitWidth + 32
    implicitHeight: label.implicitHeight + 20

    Accessible.role: Accessible.PageTab
    Accessible.name: title
    Accessible.selected: isSelected
    Accessible.onPressAction: button.clicked()

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: button.isSelected ? Theme.colors.bgHover : "transparent"
    }
    Row {
        id: label
        anchors.centerIn: parent
        spacing: 6
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            symbol: button.icon
            size: 13
            color: button.foreground
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.title
            textFormat: Text.PlainText
            font: Theme.typography.bodyMedium
            color: button.foreground
        }
    }
    TapHandler {
        onTapped: button.clicked()
    }
}
