import QtQuick
import Tarvik

// The small capsule of a learned item's status: its symbol and title in the status's colour.
Rectangle {
    id: badge

    property string title
    property string icon
    property color tint

    implicitWidth: label.implicitWidth + 14
    implicitHeight: label.implicitHeight + 4
    radius: height / 2
    color: Theme.colors.bgHover

    Row {
        id: label
        anchors.centerIn: parent
        spacing: 4
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            symbol: badge.icon
            size: 9
            color: badge.tint
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: badge.title
            textFormat: Text.PlainText
            font: Theme.typography.badge
            color: badge.tint
        }
    }
}
