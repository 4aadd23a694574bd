import QtQuick
import QtQuick.Layouts
import Tarvik

// The words of a row of "Where Tarvik learns": what the source is, what Tarvik does with it, and
// an optional line under that.
ColumnLayout {
    id: source

    property string title
    property string detail
    // Empty for none.
    property string note

    Layout.fillWidth: true
    Layout.alignment: Qt.AlignTop
    spacing: 3

    Text {
        Layout.fillWidth: true
        text: source.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.typography.bodyMedium
        color: Theme.colors.textPrimary
    }
    Text {
        objectName: "sourceDetail"
        Layout.fillWidth: true
        text: source.detail
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.typography.captionSmall
        color: Theme.colors.textMuted
    }
    Text {
        objectName: "sourceNote"
        Layout.fillWidth: true
        Layout.topMargin: 2
        visible: source.note !== ""
        text: source.note
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.typography.captionSmall
        color: Theme.colors.textSecondary
    }
}
