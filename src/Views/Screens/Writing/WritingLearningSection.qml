import QtQuick
import QtQuick.Layouts
import Tarvik

// Learning from the messages the user finishes: the switch, while it is on what learning does
// with them, and how many notes there are with the way to them.
SettingsSection {
    id: section

    required property WritingViewModel viewModel
    readonly property WritingLearningStatus learning: viewModel.learning

    SettingsSectionHeader {
        icon: "text.badge.checkmark"
        title: "Learn from what you write"
        subtitle: "Short notes about how you write, kept on this computer"
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 12

        SettingsSwitchRow {
            objectName: "learningRow"
            title: "Learn from what you write"
            detail: "When you send a message, the model reads it with the text around it and the suggestions you used, and keeps short notes on the people you write to, your work, your views, and how you write. What you type is never saved, and stays in memory for two hours at most."
            isOn: section.viewModel.learnsFromWriting
            onToggled: on => section.viewModel.learnsFromWriting = on
        }
        SettingsDivider {
            objectName: "learningStatusDivider"
            visible: section.viewModel.learnsFromWriting
        }
        ColumnLayout {
            objectName: "learningStatus"
            Layout.fillWidth: true
            visible: section.viewModel.learnsFromWriting
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                spacing: section.learning.showsWaiting ? 12 : 8
                Spinner {
                    objectName: "learningSpinner"
                    visible: section.learning.isLearning
                    Layout.preferredWidth: 14
                    Layout.preferredHeight: 14
                    size: 14
                    lineWidth: 2
                    tint: Theme.colors.textSecondary
                }
                Text {
                    objectName: "learningStatusText"
                    Layout.fillWidth: true
                    text: section.learning.statusText
                    textFormat: Text.PlainText
                    font: Theme.typography.bodySmall
                    color: Theme.colors.textSecondary
                    wrapMode: Text.Wrap
                }
                TVButtonGhost {
                    objectName: "readNow"
                    visible: section.learning.showsWaiting
                    enabled: section.learning.canReadNow
                    text: "Read them now"
                    onClicked: section.learning.readNow()
                }
            }
            Text {
                objectName: "lastRun"
                Layout.fillWidth: true
                visible: text !== ""
                text: section.learning.lastRunText
                textFormat: Text.PlainText
                font: Theme.typography.captionSmall
                color: Theme.colors.textMuted
                wrapMode: Text.Wrap
            }
        }
        SettingsDivider {}
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Text {
                objectName: "notesSummary"
                Layout.fillWidth: true
                text: section.learning.notesSummary
                textFormat: Text.PlainText
                font: Theme.typography.bodySmall
                color: Theme.colors.textSecondary
                wrapMode: Text.Wrap
            }
            TVButtonGhost {
                objectName: "openNotes"
                text: "Open notes"
                onClicked: section.learning.openNotes()
            }
        }
    }
}
