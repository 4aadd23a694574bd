import QtQuick
import QtQuick.Layouts
import Tarvik

// Shown while fn, kept from an earlier choice, is the dictation key: it does nothing until
// another key is chosen.
Rectangle {
    id: card

    implicitHeight: row.implicitHeight + 32
    color: Theme.colors.bgCard
    radius: 12
    border.width: 1
    border.color: Theme.colors.borderSubtle

    RowLayout {
        id: row
        x: 16
        y: 16
        width: card.width - 32
        spacing: 16

        Item {
            Layout.alignment: Qt.AlignTop
            implicitWidth: 24
            implicitHeight: 18
            SymbolIcon {
                anchors.centerIn: parent
                size: 18
                symbol: "globe"
                color: Theme.colors.textMuted
            }
        }
        Text {
            Layout.fillWidth: true
            text: "The Fn key cannot be the dictation key: the X server never reports it."
            textFormat: Text.PlainText
            font: Theme.typography.labelLarge
            color: Theme.colors.textPrimary
            wrapMode: Text.Wrap
        }
    }
}
