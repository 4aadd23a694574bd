import QtQuick
import QtQuick.Layouts
import Tarvik

// What running an agent tool means for sign-in and for the user's text, with a warning where the
// tool may read files.
RewritingInsetCard {
    id: card

    required property RewritingConnectionSection section

    Text {
        text: "Sign-in and privacy"
        font: Theme.typography.bodyMedium
        color: Theme.colors.textPrimary
    }
    Text {
        objectName: "disclosureText"
        width: parent.width
        text: card.section.disclosureText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.typography.captionSmall
        color: Theme.colors.textMuted
    }
    RowLayout {
        objectName: "fileAccessWarning"
        visible: card.section.fileAccessWarning.length > 0
        width: parent.width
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
