import QtQuick
import QtQuick.Layouts
import Tarvik

// A labelled row of the learning and writing tabs: the label, then its control at the trailing
// edge.
RowLayout {
    id: row

    property string label
    default property alias control: slot.data

    Layout.fillWidth: true
    spacing: 12

    Text {
        Layout.fillWidth: true
        text: row.label
        textFormat: Text.PlainText
        font: Theme.typography.bodySmall
        color: Theme.colors.textSecondary
    }
    Item {
        id: slot
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
    }
}
