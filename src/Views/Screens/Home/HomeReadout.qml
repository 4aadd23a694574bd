import QtQuick
import Tarvik

// A label over its value in the home header, read out as one.
Column {
    id: readout

    required property string label
    required property string value

    spacing: 4
    Accessible.role: Accessible.StaticText
    Accessible.name: label + ": " + value

    Text {
        text: readout.label
        textFormat: Text.PlainText
        font: Theme.typography.captionSmall
        color: Theme.colors.textMuted
        Accessible.ignored: true
    }
    Text {
        objectName: "value"
        text: readout.value
        textFormat: Text.PlainText
        maximumLineCount: 1
        elide: Text.ElideRight
        font: Theme.typography.bodySmall
        color: Theme.colors.textPrimary
        Accessible.ignored: true
    }
}
