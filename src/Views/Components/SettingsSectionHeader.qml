import QtQuick
import QtQuick.Layouts
import Tarvik

// The heading of a settings card, its first child: a symbol, the title and a line under it, with
// 16 of space below. It makes its card span the column.
Item {
    id: header

    property string icon
    property string title
    property string subtitle
    // Read by SettingsSection.
    readonly property bool stretchesCard: true

    Layout.fillWidth: true
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight + 16

    RowLayout {
        id: row
        width: parent.width
        spacing: 12

        SymbolIcon {
            size: 14
            symbol: header.icon
            color: Theme.colors.textMuted
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: header.title
                textFormat: Text.PlainText
                font: Theme.typography.labelLarge
                color: Theme.colors.textPrimary
                wrapMode: Text.Wrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                Layout.fillWidth: true
                text: header.subtitle
                textFormat: Text.PlainText
                font: Theme.typography.captionSmall
                color: Theme.colors.textMuted
                wrapMode: Text.Wrap
            }
        }
    }
}
