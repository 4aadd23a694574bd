import QtQuick
import QtQuick.Layouts
import Tarvik

// What running an agent tool means for sign-in and for the user's text, with a warning where the
// tool may read files.
Rectangle {
    id: card

    required property RewritingConnectionSection section

    implicitHeight: content.implicitHeight + 24
    radius: 10
    color: Theme.colors.bgHover

    ColumnLayout {
        id: content
        x: 12
        y: 12
        width: card.width - 24
        spacing: 8

        Text {
            text: "Sign-in and privacy"
            font: Theme.typography.bodyMedium
            color: Theme.colors.textPrimary
        }
        Text {
            objectName: "disclosureText"
            Layout.fillWidth: true
            text: card.section.disclosureText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.typography.captionSmall
            color: Theme.colors.textMuted
        }
        RowLayout {
            objectName: "fileAccessWarning"
            visible: card.section.fileAccessWarning.length > 0
            Layout.fillWidth: true
            spacing: 6
            SymbolIcon {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 12
                Layout.preferredHeight: 12
                symbol: "exclamationmark.triangle"
                size: 12
                color: Theme.colors.accentWarning
            }
            Text {
                Layout.fillWidth: true
                text: card.section.fileAccessWarning
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.typography.captionSmall
                color: Theme.colors.accentWarning
            }
        }
    }
}
