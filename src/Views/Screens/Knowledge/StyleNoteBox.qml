import QtQuick
import QtQuick.Layouts
import Tarvik

// A titled box of note lines inside a style card, with an optional line under them.
Rectangle {
    id: box

    property string title
    property var notes: []
    property string footer

    Layout.fillWidth: true
    implicitHeight: lines.implicitHeight + 20
    radius: 8
    color: Theme.colors.bgHover

    ColumnLayout {
        id: lines
        x: 10
        y: 10
        width: box.width - 20
        spacing: 4
        Text {
            text: box.title
            textFormat: Text.PlainText
            font: Theme.typography.captionBold
            color: Theme.colors.textSecondary
        }
        Repeater {
            model: box.notes
            Text {
                required property string modelData
                objectName: "noteLine"
                Layout.fillWidth: true
                text: modelData
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.typography.captionSmall
                color: Theme.colors.textMuted
            }
        }
        Text {
            objectName: "noteFooter"
            Layout.fillWidth: true
            Layout.topMargin: 2
            visible: box.footer !== ""
            text: box.footer
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.typography.captionSmall
            color: Theme.colors.textSecondary
        }
    }
}
