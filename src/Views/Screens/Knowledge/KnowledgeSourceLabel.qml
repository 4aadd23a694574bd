import QtQuick
import QtQuick.Layouts
import Tarvik

// The words of a row of "Where Tarvik learns": what the source is, what Tarvik does with it, and
// an optional line under that. Stacked rather than laid out: in a row's layout, lines laid out
// kept the height they had before they wrapped and were drawn over the next.
Column {
    id: source

    property string title
    property string detail
    // Empty for none.
    property string note

    // Whatever the row leaves beside its control, whatever the sentences' unwrapped width.
    Layout.fillWidth: true
    Layout.preferredWidth: 0
    Layout.alignment: Qt.AlignTop
    spacing: 3

    Text {
        width: parent.width
        text: source.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.typography.bodyMedium
        color: Theme.colors.textPrimary
    }
    Text {
        objectName: "sourceDetail"
        width: parent.width
        text: source.detail
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.typography.captionSmall
        color: Theme.colors.textMuted
    }
    Text {
        objectName: "sourceNote"
        width: parent.width
        topPadding: 2
        visible: source.note !== ""
        text: source.note
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.typography.captionSmall
        color: Theme.colors.textSecondary
    }
}
