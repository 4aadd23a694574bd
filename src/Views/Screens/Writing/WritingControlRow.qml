import QtQuick
import QtQuick.Layouts
import Tarvik

// A setting of the Writing page with a control of its own: the title, its explanations one under
// the other, and the control at its natural size at the trailing edge.
RowLayout {
    id: row

    property string title
    property var explanations: []
    default property alias control: slot.data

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
        Repeater {
            model: row.explanations
            Text {
                required property string modelData
                Layout.fillWidth: true
                text: modelData
                textFormat: Text.PlainText
                font: Theme.typography.captionSmall
                color: Theme.colors.textMuted
                wrapMode: Text.Wrap
            }
        }
    }
    Item {
        id: slot
        Layout.alignment: Qt.AlignTop
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
    }
}
