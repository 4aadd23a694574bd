import QtQuick
import QtQuick.Layouts
import Tarvik

// The learning or the writing tab of the Models page: the model of the rewriting connection that
// style guides or the writing companion use, or why none can be chosen yet and the button that
// fixes it.
SettingsTabContent {
    id: tab

    required property ModelChoiceTabModel viewModel

    SettingsSection {
        SettingsSectionHeader {
            icon: tab.viewModel.icon
            title: tab.viewModel.title
            subtitle: tab.viewModel.subtitle
        }
        RowLayout {
            id: unavailable
            objectName: "unavailable"
            Layout.fillWidth: true
            visible: tab.viewModel.unavailableMessage !== ""
            spacing: 12
            Text {
                objectName: "unavailableMessage"
                Layout.fillWidth: true
                text: tab.viewModel.unavailableMessage
                textFormat: Text.PlainText
                font: Theme.typography.bodySmall
                color: Theme.colors.textSecondary
                wrapMode: Text.Wrap
            }
            TVButtonSecondary {
                objectName: "unavailableAction"
                text: tab.viewModel.unavailableAction
                onClicked: tab.viewModel.performUnavailableAction()
            }
        }
        ColumnLayout {
            objectName: "controls"
            Layout.fillWidth: true
            visible: tab.viewModel.unavailableMessage === ""
            spacing: 14

            ModelChoiceRow {
                label: "Connection"
                RowLayout {
                    spacing: 12
                    Text {
                        objectName: "connection"
                        text: tab.viewModel.connection
                        textFormat: Text.PlainText
                        font: Theme.typography.bodySmall
                        color: Theme.colors.textPrimary
                    }
                    TVButtonGhost {
                        objectName: "changeConnection"
                        text: "Change"
                        onClicked: tab.viewModel.changeConnection()
                    }
                }
            }
            ModelChoiceRow {
                label: "Model"
                TVComboBox {
                    objectName: "modelPicker"
                    visible: tab.viewModel.pickerEntries.length > 0
                    width: 260
                    model: tab.viewModel.pickerEntries
                    textRole: "title"
                    dividerRole: "isDivider"
                    currentIndex: tab.viewModel.chosenEntry
                    Accessible.name: tab.viewModel.pickerName
                    onActivated: index => {
                        tab.viewModel.choose(index);
                        currentIndex = Qt.binding(() => tab.viewModel.chosenEntry);
                    }
                }
                Text {
                    objectName: "modelHint"
                    visible: tab.viewModel.pickerEntries.length === 0
                    width: 260
                    text: "Enter a model ID, or leave it blank to use the rewriting model."
                    textFormat: Text.PlainText
                    font: Theme.typography.captionSmall
                    color: Theme.colors.textMuted
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignRight
                }
            }
            ModelChoiceRow {
                visible: tab.viewModel.showsModelField
                label: "Model ID"
                TVTextField {
                    objectName: "modelField"
                    width: 260
                    placeholderText: "Same as rewriting"
                    text: tab.viewModel.modelText
                    Accessible.name: tab.viewModel.modelFieldName
                    onTextEdited: tab.viewModel.modelText = text
                }
            }
            ModelChoiceRow {
                visible: tab.viewModel.showsReasoning
                label: "Reasoning"
                TVSegmentedControl {
                    objectName: "reasoning"
                    // 180 wide in all.
                    segmentWidth: 88
                    segments: tab.viewModel.reasoningChoices
                    value: tab.viewModel.reasoning
                    accessibleName: "Reasoning"
                    onChosen: value => tab.viewModel.reasoning = value
                }
            }
            Text {
                objectName: "reasoningNote"
                Layout.fillWidth: true
                visible: tab.viewModel.showsReasoning
                text: tab.viewModel.reasoningNote
                textFormat: Text.PlainText
                font: Theme.typography.captionSmall
                color: Theme.colors.textMuted
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "destinationNote"
                Layout.fillWidth: true
                text: tab.viewModel.destinationNote
                textFormat: Text.PlainText
                font: Theme.typography.captionSmall
                color: Theme.colors.textMuted
                wrapMode: Text.Wrap
            }
            RowLayout {
                Layout.fillWidth: true
                visible: tab.viewModel.showsWritingLink
                spacing: 12
                Text {
                    Layout.fillWidth: true
                    text: "Turn learning and suggestions on or off on the Writing page."
                    textFormat: Text.PlainText
                    font: Theme.typography.captionSmall
                    color: Theme.colors.textMuted
                    wrapMode: Text.Wrap
                }
                TVButtonGhost {
                    objectName: "openWriting"
                    text: "Open Writing"
                    onClicked: tab.viewModel.openWriting()
                }
            }
        }
    }
}
