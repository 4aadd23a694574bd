import QtQuick
import QtQuick.Layouts
import Tarvik

// Suggestions at the cursor: the switch, while it is on when they come, the shortcut that asks
// for a draft, web look-ups where the tool offers them and progress at the cursor; then why they
// fail now, or else how the last weeks' suggestions fared.
SettingsSection {
    id: section

    required property WritingViewModel viewModel
    readonly property WritingSuggestionStatus status: viewModel.suggestionStatus
    readonly property bool suggests: viewModel.suggests

    SettingsSectionHeader {
        icon: "text.cursor"
        title: "Suggestions"
        subtitle: "Tab accepts, Ctrl+→ takes a sentence, Esc dismisses"
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 12

        SettingsSwitchRow {
            objectName: "suggestRow"
            title: "Suggest text at the cursor"
            detail: "Tarvik drafts the rest of the message from the cursor, or all of it in an empty field. In terminals and single-line fields, it suggests only for words, never commands. Each suggestion sends the text around the cursor, the conversation, relevant notes, and your name to the model."
            isOn: section.suggests
            onToggled: on => section.viewModel.suggests = on
        }
        SettingsDivider { visible: section.suggests }
        WritingControlRow {
            objectName: "timingRow"
            visible: section.suggests
            title: "When to suggest"
            explanations: [section.viewModel.timingExplanation]

            TVSegmentedControl {
                segments: [{ value: "asYouType", title: "As you type" },
                           { value: "onRequest", title: "Only when I ask" }]
                value: section.viewModel.timing
                segmentPrefix: "timing-"
                accessibleName: "When to suggest"
                onChosen: value => section.viewModel.timing = value
            }
        }
        SettingsDivider { visible: section.suggests }
        WritingControlRow {
            objectName: "draftShortcutRow"
            visible: section.suggests
            title: "Ask for a draft"
            explanations: section.status.draftExplanations

            ShortcutRecorder {
                objectName: "draftShortcut"
                model: section.viewModel.draftShortcut
                accessibleName: "Shortcut to ask for a draft"
            }
        }
        SettingsDivider { visible: section.viewModel.showsLookupRow }
        WritingLookupRow {
            visible: section.viewModel.showsLookupRow
            viewModel: section.viewModel
        }
        SettingsDivider { visible: section.suggests }
        SettingsSwitchRow {
            objectName: "progressRow"
            visible: section.suggests
            title: "Show progress at the cursor"
            detail: "The tray icon turns into a pencil while Tarvik writes. This also shows a small label at the cursor."
            isOn: section.viewModel.showsProgressAtCursor
            onToggled: on => section.viewModel.showsProgressAtCursor = on
        }
        SettingsDivider {
            objectName: "outcomeDivider"
            visible: section.suggests && (section.status.problem !== "" || section.status.figures.length > 0)
        }
        RowLayout {
            objectName: "suggestionProblem"
            Layout.fillWidth: true
            visible: section.suggests && section.status.problem !== ""
            spacing: 8
            SymbolIcon {
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 2
                size: 14
                symbol: "exclamationmark.triangle"
                color: Theme.colors.textSecondary
            }
            Text {
                objectName: "suggestionProblemText"
                Layout.fillWidth: true
                text: section.status.problem
                textFormat: Text.PlainText
                font: Theme.typography.bodySmall
                color: Theme.colors.textSecondary
                wrapMode: Text.Wrap
            }
        }
        ColumnLayout {
            objectName: "suggestionFigures"
            Layout.fillWidth: true
            visible: section.suggests && section.status.figures.length > 0
            spacing: 4
            Repeater {
                model: section.status.figures
                Text {
                    required property string modelData
                    required property int index
                    Layout.fillWidth: true
                    text: modelData
                    textFormat: Text.PlainText
                    font: index === 0 ? Theme.typography.bodySmall : Theme.typography.captionSmall
                    color: index === 0 ? Theme.colors.textSecondary : Theme.colors.textMuted
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
