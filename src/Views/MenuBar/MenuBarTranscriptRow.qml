import QtQuick
import Tarvik

// One recent dictation in the tray popover: up to two lines of it, how long ago, its word count.
// A click anywhere on the row copies the whole transcript.
Rectangle {
    id: row

    required property string text
    required property string date
    required property string words

    signal clicked()

    implicitHeight: content.implicitHeight + 20
    radius: 12
    color: Theme.colors.bgCard
    border.width: 1
    border.color: Theme.colors.border
    opacity: tap.pressed ? 0.8 : 1

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.description: "Click to copy"
    Accessible.onPressAction: row.clicked()

    Row {
        id: content
        x: 10
        y: 10
        width: parent.width - 20
        spacing: 10
        SymbolIcon {
            symbol: "waveform.circle.fill"
            size: 22
            color: Theme.colors.textMuted
        }
        Column {
            width: parent.width - 32
            spacing: 6
            Text {
                objectName: "transcript"
                width: parent.width
                text: row.text
                textFormat: Text.PlainText
                font: Theme.typography.bodySmall
                color: Theme.colors.textPrimary
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Item {
                width: parent.width
                height: facts.implicitHeight
                Row {
                    id: facts
                    spacing: 8
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "clock"
                        size: 11
                        color: Theme.colors.textSecondary
                    }
                    Text {
                        objectName: "date"
                        text: row.date
                        textFormat: Text.PlainText
                        font: Theme.typography.captionSmall
                        color: Theme.colors.textSecondary
                    }
                    Text {
                        objectName: "words"
                        text: row.words
                        textFormat: Text.PlainText
                        font: Theme.typography.captionSmall
                        color: Theme.colors.textSecondary
                    }
                }
                SymbolIcon {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "doc.on.doc"
                    size: 11
                    color: Theme.colors.textSecondary
                }
            }
        }
    }
    TapHandler {
        id: tap
        onTapped: row.clicked()
    }
}
