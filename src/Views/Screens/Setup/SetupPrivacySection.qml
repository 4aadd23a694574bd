import QtQuick
import Tarvik

// A question of the privacy step: its heading over its rows, 10 apart.
Column {
    id: section

    property string heading
    default property alias rows: rowColumn.data

    spacing: 10

    Text {
        width: section.width
        text: section.heading
        textFormat: Text.PlainText
        font: Theme.typography.labelLarge
        color: Theme.colors.textPrimary
        wrapMode: Text.Wrap
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Column {
        id: rowColumn
        width: section.width
        spacing: 10
    }
}
