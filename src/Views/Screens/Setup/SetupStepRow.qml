import QtQuick
import Tarvik

// One step of the guide's step list: a marker (a check once done, a dot while current) and the
// step's title. A step that cannot be opened yet is disabled and says why to assistive
// technologies.
Item {
    id: stepRow

    // {step, title, isCurrent, isDone, canOpen, hint}, as the guide's step list gives it.
    required property var row

    signal activated()

    objectName: "setupStep-" + row.step
    enabled: row.canOpen
    opacity: enabled ? 1 : 0.5
    implicitWidth: content.implicitWidth + 20
    implicitHeight: content.implicitHeight + 14

    Accessible.role: Accessible.Button
    Accessible.name: row.title
    Accessible.description: row.hint
    Accessible.selected: row.isCurrent
    Accessible.onPressAction: stepRow.activated()

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: stepRow.row.isCurrent ? Theme.colors.bgHover : "transparent"
    }
    Row {
        id: content
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            radius: 8
            color: "transparent"
            border.width: 1.5
            border.color: stepRow.row.isCurrent ? Theme.colors.brandAccent : Theme.colors.borderSubtle

            SymbolIcon {
                objectName: "doneMark"
                anchors.centerIn: parent
                visible: stepRow.row.isDone
                size: 8
                symbol: "checkmark"
                color: Theme.colors.textSecondary
            }
            Rectangle {
                anchors.fill: parent
                anchors.margins: 4
                radius: width / 2
                visible: stepRow.row.isCurrent
                color: Theme.colors.brandAccent
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: stepRow.row.title
            textFormat: Text.PlainText
            font: stepRow.row.isCurrent ? Theme.typography.labelMedium : Theme.typography.bodySmall
            color: stepRow.row.isCurrent ? Theme.colors.textPrimary : Theme.colors.textSecondary
        }
    }
    TapHandler {
        onTapped: stepRow.activated()
    }
}
