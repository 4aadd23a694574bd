import QtQuick
import Tarvik

// One option of a set of exclusive choices on a settings page: a ring, filled when selected, and
// the title. The whole row takes clicks, gap included. It holds no selection of its own: the
// caller changes `isSelected` in answer to clicked().
Item {
    id: option

    property string title
    property bool isSelected

    signal clicked()

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    Accessible.role: Accessible.RadioButton
    Accessible.name: title
    Accessible.checkable: true
    Accessible.checked: isSelected
    Accessible.onPressAction: option.clicked()

    Row {
        id: row
        spacing: 8

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            radius: 9
            color: "transparent"
            border.width: 1.5
            border.color: option.isSelected ? Theme.colors.accentPrimary : Theme.colors.textMuted

            Rectangle {
                anchors.centerIn: parent
                width: 10
                height: 10
                radius: 5
                color: Theme.colors.accentPrimary
                visible: option.isSelected
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: option.title
            textFormat: Text.PlainText
            font: Theme.typography.bodyMedium
            color: Theme.colors.textPrimary
        }
    }
    TapHandler {
        onTapped: option.clicked()
    }
}
