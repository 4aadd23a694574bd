import QtQuick
import Tarvik

// The suggestion panel's content while a suggestion is being asked for: a small spinner and what
// is being made, on a capsule. Takes its own size.
Item {
    id: card

    required property var view
    // The gallery stops the spinner to take a still picture.
    property bool running: true

    readonly property real cornerRadius: height / 2 - 1
    implicitWidth: row.implicitWidth + 2 * 10 + 2
    implicitHeight: row.implicitHeight + 2 * 6 + 2

    Rectangle {
        anchors.fill: parent
        anchors.margins: 1
        radius: height / 2
        color: Theme.colors.bgCard
        border.width: 1
        border.color: Theme.colors.border
    }
    Row {
        id: row
        x: 11
        y: 7
        spacing: 8
        Spinner {
            anchors.verticalCenter: parent.verticalCenter
            size: 12
            lineWidth: 1.5
            tint: Theme.colors.textSecondary
            running: card.running
        }
        Text {
            objectName: "progress"
            anchors.verticalCenter: parent.verticalCenter
            text: card.view.text
            textFormat: Text.PlainText
            font: Theme.typography.captionSmall
            color: Theme.colors.textSecondary
        }
    }
}
