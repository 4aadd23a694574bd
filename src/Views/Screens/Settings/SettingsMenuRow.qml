import QtQuick
import QtQuick.Layouts
import Tarvik

// A setting chosen from a menu: the title with the menu at the trailing edge, and under them a
// line on what it does (none when `detail` is empty).
ColumnLayout {
    id: row

    property string title
    property string detail
    // The menu, placed at the trailing edge of the title's line.
    default property alias control: controlSlot.data

    Layout.fillWidth: true
    spacing: 6

    RowLayout {
        Layout.fillWidth: true
        spacing: 16
        Text {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            text: row.title
            textFormat: Text.PlainText
            font: Theme.typography.bodyMedium
            color: Theme.colors.textPrimary
            elide: Text.ElideRight
        }
        RowLayout {
            id: controlSlot
            Layout.alignment: Qt.AlignVCenter
        }
    }
    Text {
        objectName: "detail"
        Layout.fillWidth: true
        visible: row.detail !== ""
        text: row.detail
        textFormat: Text.PlainText
        font: Theme.typography.captionSmall
        color: Theme.colors.textMuted
        wrapMode: Text.Wrap
    }
}
