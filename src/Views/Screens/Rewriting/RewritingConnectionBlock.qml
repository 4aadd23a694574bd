import QtQuick
import QtQuick.Layouts
import Tarvik

// The connection part of the rewriting connection tab: the cloud key, the agent tool's command,
// the local Ollama server's download and app, the check and its sentence.
ThemedCard {
    id: block

    required property var section

    padding: 20
    cornerRadius: 12

    ColumnLayout {
        width: block.width - 2 * block.padding
        spacing: 12

        Text {
            text: block.section.providerName
            font: Theme.typography.headlineSmall
            color: Theme.colors.textPrimary
        }

        // Cloud services: the key goes to the system keyring and never comes back to this field.
        RowLayout {
            visible: block.section.usesAPIKey
            spacing: 8
            Layout.fillWidth: true
            TVTextField {
                Layout.fillWidth: true
                echoMode: TextInput.Password
                placeholderText: block.section.hasStoredAPIKey ? "A key is stored in the system keyring" : "API key"
                text: block.section.apiKeyInput
                onTextEdited: block.section.apiKeyInput = text
                Accessible.name: "API key"
            }
            TVButtonPrimary {
                text: block.section.saveKeyTitle
                opacity: block.section.canSaveKey ? 1 : 0.5
                onClicked: if (block.section.canSaveKey) block.section.saveKey()
            }
            TVButtonSecondary {
                visible: block.section.hasStoredAPIKey
                text: "Remove key"
                onClicked: block.section.removeKey()
            }
        }

        // Agent tools: the executable's full path, found, chosen or typed.
        RowLayout {
            visible: block.section.isAgentTool
            spacing: 8
            Layout.fillWidth: true
            TVTextField {
                Layout.fillWidth: true
                font: Theme.typography.mono
                placeholderText: "/usr/local/bin/tool"
                text: block.section.command
                onTextEdited: block.section.command = text
                Accessible.name: "Command"
            }
            TVButtonSecondary {
                visible: block.section.canFindTool
                text: "Find"
                onClicked: block.section.findTool()
            }
            TVButtonSecondary {
                text: "Choose…"
                onClicked: block.section.chooseTool()
            }
        }

        // A local Ollama server: a model by name, and the program itself.
        RowLayout {
            visible: block.section.isOllama
            spacing: 8
            Layout.fillWidth: true
            TVTextField {
                Layout.fillWidth: true
                placeholderText: "Model name, such as qwen3.5:9b"
                text: block.section.modelToPull
                onTextEdited: block.section.modelToPull = text
                Accessible.name: "Model to download"
            }
            TVButtonPrimary {
                text: "Download"
                opacity: block.section.isPullingModel ? 0.5 : 1
                onClicked: if (!block.section.isPullingModel) block.section.pullModel()
            }
            TVButtonSecondary {
                text: block.section.ollamaButtonTitle
                onClicked: block.section.openOllama()
            }
        }

        RowLayout {
            spacing: 8
            TVButtonSecondary {
                text: "Refresh"
                opacity: block.section.isBusy ? 0.5 : 1
                onClicked: if (!block.section.isBusy) block.section.check()
            }
            TVButtonPrimary {
                visible: block.section.canTest
                text: "Test connection"
                opacity: block.section.isBusy ? 0.5 : 1
                onClicked: if (!block.section.isBusy) block.section.test()
            }
            Spinner {
                visible: block.section.isBusy || block.section.isPullingModel
                size: 16
                lineWidth: 2
                tint: Theme.colors.textSecondary
            }
        }

        Text {
            Layout.fillWidth: true
            visible: text.length > 0
            text: block.section.connectionMessage
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.typography.bodySmall
            color: Theme.colors.textSecondary
        }
    }
}
