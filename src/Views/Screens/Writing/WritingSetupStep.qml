import QtQuick
import QtQuick.Layouts
import Tarvik

// One thing the status card asks the user to do, with the button that does it.
RowLayout {
    id: step

    property string text
    property string action

    signal performed()

    Layout.fillWidth: true
    spacing: 12

    Text {
        Layout.fillWidth: true
        text: step.text
        textFormat: Text.PlainText
        font: Theme.typography.bodySmall
        color: Theme.colors.textSecondary
        wrapMode: Text.Wrap
    }
    TVButtonSecondary {
        objectName: "action"
        text: step.action
        onClicked: step.performed()
    }
}
