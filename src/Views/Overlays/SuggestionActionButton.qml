import QtQuick
import Tarvik

// One key button of the suggestion panel, drawn from a SuggestionAction: the key as its cap prints
// it and a short caption. A click anywhere on its row does what the key does; it never takes the
// keyboard focus, so the app underneath keeps it.
Item {
    id: button

    required property var action
    readonly property bool isHovered: hover.hovered
    signal triggered()

    implicitWidth: row.implicitWidth + 8
    implicitHeight: Math.max(28, row.implicitHeight)

    Accessible.role: Accessible.Button
    Accessible.name: action.label
    Accessible.onPressAction: button.triggered()

    Rectangle {
        anchors.fill: parent
        radius: 5
        color: Qt.rgba(Theme.colors.textPrimary.r, Theme.colors.textPrimary.g, Theme.colors.textPrimary.b,
                       button.isHovered ? 0.07 : 0)
    }
    Row {
        id: row
        x: 4
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: key.implicitWidth + 10
            height: key.implicitHeight + 2
            radius: 4
            color: "transparent"
            border.width: 1
            border.color: Theme.colors.borderSubtle
            Text {
                id: key
                objectName: "keyCap"
                anchors.centerIn: parent
                text: button.action.shortcut
                textFormat: Text.PlainText
                font: Theme.typography.captionBold
                color: Theme.colors.textSecondary
            }
        }
        Text {
            objectName: "caption"
            anchors.verticalCenter: parent.verticalCenter
            text: button.action.caption
            textFormat: Text.PlainText
            font: Theme.typography.captionSmall
            color: Theme.colors.textMuted
        }
    }

    HoverHandler { id: hover }
    TapHandler { onTapped: button.triggered() }
    ToolTipWindow {
        shown: hover.hovered
        text: button.action.toolTip
        anchor: button
    }
}
