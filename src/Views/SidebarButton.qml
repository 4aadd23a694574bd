import QtQuick
import Tarvik

// One page's row in the sidebar. The whole padded row takes clicks; the hover fill fades in and
// out, the selected fill lies over it.
Item {
    id: button

    property string title
    property string icon
    property bool isSelected

    signal clicked()

    objectName: "sidebar-" + title
    implicitWidth: label.implicitWidth + 24
    implicitHeight: label.implicitHeight + 16

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.onPressAction: button.clicked()

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: Theme.colors.bgHover
        opacity: hover.hovered ? 1 : 0
        Behavior on opacity {
            NumberAnimation {
                duration: 100
                easing.type: Easing.OutQuad
            }
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 10
        color: Theme.colors.bgSelected
        visible: button.isSelected
    }
    Row {
        id: label
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        Item {
            width: 20
            height: 20
            anchors.verticalCenter: parent.verticalCenter
            SymbolIcon {
                anchors.centerIn: parent
                symbol: button.icon
                size: 17
                color: button.isSelected ? Theme.colors.textPrimary : Theme.colors.textMuted
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.title
            textFormat: Text.PlainText
            font: button.isSelected ? Theme.typography.sidebarItemActive : Theme.typography.sidebarItem
            color: button.isSelected ? Theme.colors.textPrimary : Theme.colors.textSecondary
        }
    }
    HoverHandler {
        id: hover
    }
    TapHandler {
        onTapped: button.clicked()
    }
}
