import QtQuick
import QtQuick.Layouts
import Tarvik

// The clean-up that runs on every dictation, rewritten or not, and the way to the Dictionary.
SettingsSection {
    id: section

    required property RewritingViewModel viewModel

    SettingsSectionHeader {
        icon: "wand.and.stars"
        title: "Basic cleanup"
        subtitle: "Runs on this computer for every dictation, with or without rewriting"
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 14

        SettingsSwitchRow {
            objectName: "fillerWordsRow"
            title: "Remove filler words"
            detail: "Removes words like “um” and “uh” without changing what you said."
            isOn: section.viewModel.removesFillerWords
            onToggled: on => section.viewModel.removesFillerWords = on
        }
        SettingsDivider { }
        SettingsSwitchRow {
            objectName: "smartPunctuationRow"
            title: "Smart trailing punctuation"
            detail: "Drops the full stop after a dictation that is only an email address, link, number, or single word."
            isOn: section.viewModel.smartTrailingPunctuation
            onToggled: on => section.viewModel.smartTrailingPunctuation = on
        }
        SettingsDivider { }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: "Replacements and snippets"
                    textFormat: Text.PlainText
                    font: Theme.typography.bodyMedium
                    color: Theme.colors.textPrimary
                }
                Text {
                    Layout.fillWidth: true
                    text: "Words to replace, and phrases like “my email” that expand to text, live in the Dictionary."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.typography.captionSmall
                    color: Theme.colors.textMuted
                }
            }
            TVButtonSecondary {
                objectName: "openDictionary"
                text: "Open Dictionary"
                onClicked: section.viewModel.openDictionary()
            }
        }
    }
}
