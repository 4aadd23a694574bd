import QtQuick
import Tarvik

// The heading of a section of a Knowledge tab, with its one-line explanation under it.
Column {
    id: section

    property string title
    property string detail

    spacing: 2

    Text {
        width: section.width
        text: section.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: Theme.typography.labelLarge
        color: Theme.colors.textPrimary
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Text {
        width: section.width
        text: section.detail
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.typography.captionSmall
        color: Theme.colors.textMuted
    }
}
