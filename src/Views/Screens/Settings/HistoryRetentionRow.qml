import QtQuick
import QtQuick.Layouts
import Tarvik

// One row of the History card: its title over the sentence that explains it, and its control on
// the right, all aligned at the top.
RowLayout {
    id: row

    property string title
    property string detail
    default property alias control: controlSlot.data

    spacing: 16

    ColumnLayout {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        spacing: 3
        Text {
            Layout.fillWidth: true
            text: row.title
            textFormat: Text.PlainText
            font: Theme.typography.bodyMedium
            color: Theme.colors.textPrimary
            wrapMode: Text.Wrap
        }
        Text {
            Layout.fillWidth: true
            text: row.detail
            textFormat: Text.PlainText
            font: Theme.typography.captionSmall
            color: Theme.colors.textMuted
            wrapMode: Text.Wrap
        }
    }
    Item {
        id: controlSlot
        Layout.alignment: Qt.AlignTop
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
    }
}
