import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik

// The warning when an export could not be saved: the message, the reason, and one button.
Dialog {
    id: dialog

    property string message
    property string detail

    objectName: "export-failure"
    anchors.centerIn: parent
    modal: true
    standardButtons: Dialog.Ok
    width: Math.min(420, parent ? parent.width - 40 : 420)
    font: Theme.typography.bodyMedium

    contentItem: ColumnLayout {
        spacing: 8

        Label {
            Layout.fillWidth: true
            text: dialog.message
            font.bold: true
            wrapMode: Text.Wrap
        }

        Label {
            Layout.fillWidth: true
            text: dialog.detail
            wrapMode: Text.Wrap
        }
    }
}
