import QtQuick
import QtQuick.Layouts
import Tarvik

// The Rewriting page's first card: the rewriting switch with what it will do and any failed
// connection test, the model and the text near the cursor with where each is changed, and the
// speed while rewriting is on.
SettingsSection {
    id: section

    required property RewritingViewModel viewModel

    opacity: enabled ? 1 : 0.6

    SettingsSectionHeader {
        icon: "text.badge.star"
        title: "Rewrite before pasting"
        subtitle: "If rewriting cannot run, Tarvik pastes the transcript as spoken"
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 16

        SettingsSwitchRow {
            objectName: "rewritingRow"
            title: "Rewrite dictations"
            detail: section.viewModel.statusText
            isOn: section.viewModel.rewritingEnabled
            switchEnabled: section.viewModel.canSwitchRewriting
            onToggled: on => section.viewModel.rewritingEnabled = on

            Spinner {
                objectName: "verifying"
                visible: section.viewModel.isVerifying
                size: 14
                lineWidth: 1.5
                tint: Theme.colors.textMuted
            }
        }
        Text {
            objectName: "verificationFailure"
            Layout.fillWidth: true
            visible: text !== ""
            text: section.viewModel.verificationFailure
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.typography.captionSmall
            color: Theme.colors.accentError
        }
        SettingsDivider { }
        RewritingSettingRow {
            objectName: "modelRow"
            title: "Model"
            value: section.viewModel.modelValue
            action: section.viewModel.modelAction
            onPerformed: section.viewModel.openModels()
        }
        RewritingSettingRow {
            objectName: "contextRow"
            title: "Text near the cursor"
            value: section.viewModel.writingContextSummary
            action: "Privacy settings"
            onPerformed: section.viewModel.openPrivacySettings()
        }
        SettingsDivider {
            visible: section.viewModel.showsSpeed
        }
        ColumnLayout {
            objectName: "speed"
            Layout.fillWidth: true
            visible: section.viewModel.showsSpeed
            spacing: 6

            RowLayout {
                Layout.fillWidth: true
                visible: section.viewModel.showsSpeedPicker
                spacing: 12
                Text {
                    Layout.fillWidth: true
                    text: "Speed"
                    textFormat: Text.PlainText
                    font: Theme.typography.bodySmall
                    color: Theme.colors.textSecondary
                }
                TVSegmentedControl {
                    objectName: "speedPicker"
                    segmentWidth: 88
                    segments: section.viewModel.speedModes
                    value: section.viewModel.speed
                    segmentPrefix: "speed-"
                    accessibleName: "Speed"
                    onChosen: value => section.viewModel.speed = value
                }
            }
            Repeater {
                model: section.viewModel.speedNotes
                Text {
                    required property string modelData
                    Layout.fillWidth: true
                    text: modelData
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.typography.captionSmall
                    color: Theme.colors.textMuted
                }
            }
        }
    }
}
