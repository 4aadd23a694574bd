import QtQuick
import QtQuick.Layouts
import Tarvik

// Shown while fn is the dictation key: most keyboards keep fn to themselves, so the desktop may
// never see it.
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
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: "Fn may not reach Tarvik"
                textFormat: Text.PlainText
                font: Theme.typography.labelLarge
                color: Theme.colors.textPrimary
                wrapMode: Text.Wrap
            }
            Text {
                Layout.fillWidth: true
                text: "On most PC keyboards fn is handled inside the keyboard and never reaches the desktop, so it cannot start dictation. If pressing fn does nothing, choose another key."
                textFormat: Text.PlainText
                font: Theme.typography.bodySmall
                color: Theme.colors.textSecondary
                wrapMode: Text.Wrap
            }
        }
    }
}
