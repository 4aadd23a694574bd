import QtQuick
import QtQuick.Layouts
import Tarvik

// A short explanatory line of the setup guide with its symbol.
RowLayout {
    id: note

    property string text
    property string icon: "info.circle"

    spacing: 6

    SymbolIcon {
        objectName: "setupNoteIcon"
        Layout.alignment: Qt.AlignTop
        Layout.topMargin: 1
        size: 14
        symbol: note.icon
        color: Theme.colors.textMuted
    }
    Text {
        Layout.fillWidth: true
        text: note.text
        textFormat: Text.PlainText
        font: Theme.typography.bodySmall
        color: Theme.colors.textSecondary
        wrapMode: Text.Wrap
    }
}
