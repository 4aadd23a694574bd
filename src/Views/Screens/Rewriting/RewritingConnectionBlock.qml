import QtQuick
import QtQuick.Layouts
import Tarvik

// The connection card of the rewriting tab: the provider, then its address, key, Ollama program
// or command, and the sentence of the last connection action.
SettingsSection {
    id: block

    required property RewritingConnectionSection section

    SettingsSectionHeader {
        icon: "point.3.connected.trianglepath.dotted"
        title: "Connection"
        subtitle: "Where rewriting and learning run. Speech recognition always stays on this computer."
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 16

        RowLayout {
            spacing: 10
            Text {
                text: "Provider"
                font: Theme.typography.bodyMedium
                color: Theme.colors.textPrimary
            }
            TVComboBox {
                objectName: "providerPicker"
                Layout.preferredWidth: 260
                model: block.section.providerEntries
                textRole: "title"
                headerRole: "isHeader"
                currentIndex: block.section.providerIndex
                Accessible.name: "Provider"
                onActivated: index => block.section.chooseProvider(model[index].provider)
            }
        }

        ColumnLayout {
            visible: block.section.showsEndpoint
            Layout.fillWidth: true
            spacing: 6

            Text {
                text: block.section.endpointLabel
                font: Theme.typography.bodyMedium
                color: Theme.colors.textPrimary
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                TVTextField {
                    objectName: "endpointField"
                    Layout.fillWidth: true
                    enabled: block.section.isEndpointEditable
                    placeholderText: "http://127.0.0.1:11434"
                    text: block.section.endpoint
                    Accessible.name: block.section.endpointLabel
                    onTextEdited: block.section.endpoint = text
                }
                TVButtonSecondary {
                    objectName: "refreshButton"
                    visible: block.section.showsRefresh
                    symbol: "arrow.clockwise"
                    text: block.section.refreshTitle
                    enabled: block.section.canRefresh
                    opacity: enabled ? 1 : 0.5
                    onClicked: block.section.check()
                }
            }
            Text {
                Layout.fillWidth: true
                text: block.section.endpointHelp
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.typography.captionSmall
                color: Theme.colors.textMuted
            }
        }

        RewritingKeyCard {
            visible: block.section.usesAPIKey
            Layout.fillWidth: true
            section: block.section
        }

        RowLayout {
            visible: block.section.isOllama
            spacing: 8
            TVButtonSecondary {
                objectName: "ollamaAppButton"
                symbol: block.section.ollamaButtonSymbol
                text: block.section.ollamaButtonTitle
                onClicked: block.section.openOllama()
            }
            Text {
                objectName: "ollamaHint"
                text: block.section.ollamaHint
                font: Theme.typography.captionSmall
                color: Theme.colors.textMuted
            }
        }

        RewritingCommandBlock {
            visible: block.section.isAgentTool
            Layout.fillWidth: true
            section: block.section
        }

        RewritingToolDisclosure {
            visible: block.section.isAgentTool
            Layout.fillWidth: true
            section: block.section
        }

        Text {
            objectName: "connectionMessage"
            Layout.fillWidth: true
            visible: text.length > 0
            text: block.section.connectionMessage
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.typography.captionSmall
            color: Theme.colors[block.section.messageColorRole]
        }
    }
}
