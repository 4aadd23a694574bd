import QtQuick
import QtQuick.Layouts
import Tarvik

// One line of the card on how notes are doing; work in flight comes after a spinner.
RowLayout {
    id: line

    property string text
    property bool busy

    Layout.fillWidth: true
    spacing: 8

    Spinner {
        Layout.alignment: Qt.AlignTop
        Layout.topMargin: 2
        visible: line.busy
        size: 12
        lineWidth: 1.5
        tint: Theme.colors.textSecondary
    }
    Text {
        objectName: "statusText"
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        text: line.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.typography.bodySmall
        color: Theme.colors.textSecondary
    }
}
