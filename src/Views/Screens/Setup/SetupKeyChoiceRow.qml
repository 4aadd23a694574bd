import QtQuick
import QtQuick.Layouts
import Tarvik

// One choice of the keys step: its title and sentence on the left, its picker on the right.
RowLayout {
    id: row

    property string title
    property string sentence
    default property alias picker: pickerSlot.data

    spacing: 16

    ColumnLayout {
        Layout.fillWidth: true
        Layout.margins: 16
        spacing: 2
        Text {
            Layout.fillWidth: true
            text: row.title
            textFormat: Text.PlainText
            font: Theme.typography.labelLarge
            color: Theme.colors.textPrimary
            wrapMode: Text.Wrap
        }
        Text {
            Layout.fillWidth: true
            text: row.sentence
            textFormat: Text.PlainText
            font: Theme.typography.bodySmall
            color: Theme.colors.textSecondary
            wrapMode: Text.Wrap
        }
    }
    Item {
        id: pickerSlot
        Layout.rightMargin: 16
        Layout.alignment: Qt.AlignVCenter
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
    }
}
