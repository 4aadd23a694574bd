import QtQuick
import QtQuick.Layouts
import Tarvik

// The Rewriting page's instructions: the default one, a card per app with its own, and the apps
// whose removed instruction can still be restored. Each "Earlier versions" asks the view model
// for the sheet, which the page shows.
SettingsSection {
    id: section

    required property RewritingViewModel viewModel

    opacity: enabled ? 1 : 0.6

    SettingsSectionHeader {
        icon: "text.quote"
        title: "Instructions"
        subtitle: "What rewriting should do, everywhere or in one app"
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 16

        // A column, not a layout: the editor is as tall as its text at the width it is given.
        Column {
            Layout.fillWidth: true
            spacing: 8

            RowLayout {
                width: parent.width
                Text {
                    Layout.fillWidth: true
                    text: "Default instruction"
                    textFormat: Text.PlainText
                    font: Theme.typography.bodyMedium
                    color: Theme.colors.textPrimary
                }
                EarlierVersionsButton {
                    objectName: "defaultHistory"
                    title: "Default instruction"
                    onClicked: section.viewModel.openDefaultHistory()
                }
            }
            InstructionEditor {
                objectName: "defaultEditor"
                width: parent.width
                height: implicitHeight
                minimumHeight: 116
                instruction: section.viewModel.defaultInstruction
                Accessible.name: "Default instruction"
                onEdited: text => section.viewModel.defaultInstruction = text
            }
            Text {
                text: "Used when no app below has its own instruction turned on."
                textFormat: Text.PlainText
                font: Theme.typography.captionSmall
                color: Theme.colors.textMuted
            }
        }
        SettingsDivider { }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 14

            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        Layout.fillWidth: true
                        text: "Instructions for specific apps"
                        textFormat: Text.PlainText
                        font: Theme.typography.bodyMedium
                        color: Theme.colors.textPrimary
                    }
                    Text {
                        objectName: "appsCaption"
                        Layout.fillWidth: true
                        text: section.viewModel.appInstructionsCaption
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.typography.captionSmall
                        color: Theme.colors.textMuted
                    }
                }
                TVButtonSecondary {
                    objectName: "addApp"
                    visible: text !== ""
                    enabled: section.viewModel.canAddApp
                    opacity: enabled ? 1 : 0.5
                    text: section.viewModel.addAppTitle
                    symbol: "plus"
                    helpText: "Add the app you last dictated into"
                    onClicked: section.viewModel.addLastApp()
                }
            }
            Repeater {
                model: section.viewModel.appInstructions
                AppInstructionCard {
                    objectName: "rule-" + ruleId
                    onHistory: section.viewModel.openRuleHistory(ruleId)
                    onSwitched: on => section.viewModel.setRuleEnabled(ruleId, on)
                    onRemoved: section.viewModel.removeRule(ruleId)
                    onEdited: text => section.viewModel.setRulePrompt(ruleId, text)
                }
            }
        }
        SettingsDivider {
            visible: section.viewModel.savedInstructions.length > 0
        }
        SavedAppInstructions {
            objectName: "savedInstructions"
            visible: section.viewModel.savedInstructions.length > 0
            instructions: section.viewModel.savedInstructions
            onChosen: revisionId => section.viewModel.openSavedHistory(revisionId)
        }
    }
}
