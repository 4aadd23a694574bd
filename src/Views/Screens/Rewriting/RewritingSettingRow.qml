import QtQuick
import QtQuick.Layouts
import Tarvik

// A setting shown by its value, with a button that goes where it is changed.
RowLayout {
    id: row

    property string title
    property string value
    property string action

    signal performed()

    Layout.fillWidth: true
    spacing: 12

    Text {
        text: row.title
        textFormat: Text.PlainText
        font: Theme.typography.bodySmall
        color: Theme.colors.textSecondary
    }
    Text {
        objectName: "value"
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignRight
        text: row.value
        textFormat: Text.PlainText
        elide: Text.ElideMiddle
        maximumLineCount: 1
        font: Theme.typography.bodySmall
        color: Theme.colors.textPrimary
    }
    TVButtonGhost {
        objectName: "action"
        text: row.action
        Accessible.name: row.action + ": " + row.title
        onClicked: row.performed()
    }
}
