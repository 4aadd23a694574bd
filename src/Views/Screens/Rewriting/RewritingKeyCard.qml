import QtQuick
import QtQuick.Layouts
import Tarvik

// A cloud service's API key: typed into a field that hides it, saved into the system keyring and
// never shown again.
RewritingInsetCard {
    id: card

    required property RewritingConnectionSection section

    Text {
        text: "API key"
        font: Theme.typography.bodyMedium
        color: Theme.colors.textPrimary
    }
    RowLayout {
        width: parent.width
        spacing: 10
        TVTextField {
            objectName: "apiKeyField"
            Layout.fillWidth: true
            echoMode: TextInput.Password
            placeholderText: card.section.keyPlaceholder
            text: card.section.apiKeyInput
            Accessible.name: "API key"
            onTextEdited: card.section.apiKeyInput = text
        }
        TVButtonSecondary {
            objectName: "saveKeyButton"
            text: card.section.saveKeyTitle
            enabled: card.section.canSaveKey
            opacity: enabled ? 1 : 0.5
            onClicked: card.section.saveKey()
        }
        TVButtonSecondary {
            objectName: "removeKeyButton"
            visible: card.section.hasStoredAPIKey
            text: "Remove key"
            foreground: Theme.colors.accentError
            onClicked: card.section.removeKey()
        }
    }
    Text {
        width: parent.width
        text: card.section.keyNote
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.typography.captionSmall
        color: Theme.colors.textMuted
    }
}
