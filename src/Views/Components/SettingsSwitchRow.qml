import QtQuick
import QtQuick.Layouts
import Tarvik

// A setting with its switch: the title, a line on what it does, any controls the row adds, and
// the switch at the trailing edge with its label hidden (the screen reader knows it by `switchLabel`).
// The switch shows `isOn` and reports a click with toggled(); a change the page refuses or defers
// (consent first) shows the stored state again at once.
RowLayout {
    id: row

    property string title
    property string detail
    property string switchLabel: title
    property bool isOn
    property bool switchEnabled: true
    // Placed between the text and the switch.
    default property alias accessories: accessoryRow.data

    signal toggled(bool on)

    Layout.fillWidth: true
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
            objectName: "detail"
            Layout.fillWidth: true
            text: row.detail
            textFormat: Text.PlainText
            font: Theme.typography.captionSmall
            color: Theme.colors.textMuted
            wrapMode: Text.Wrap
        }
    }
    RowLayout {
        id: accessoryRow
        Layout.alignment: Qt.AlignTop
        spacing: 8
    }
    TVSwitch {
        id: toggle
        objectName: "switch"
        Layout.alignment: Qt.AlignTop
        checked: row.isOn
        enabled: row.switchEnabled
        Accessible.name: row.switchLabel
        onToggled: {
            row.toggled(checked);
            checked = Qt.binding(() => row.isOn);
        }
    }
}
