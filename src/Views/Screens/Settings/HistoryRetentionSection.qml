import QtQuick
import QtQuick.Layouts
import Tarvik

// The History card: how long dictations and their recordings are kept, with the question asked
// before a choice removes anything already stored.
SettingsSection {
    id: section

    required property HistoryRetentionSectionModel viewModel

    SettingsSectionHeader {
        icon: "clock.arrow.circlepath"
        title: "History"
        subtitle: "What Tarvik keeps of each dictation, on this computer"
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 12

        HistoryRetentionRow {
            Layout.fillWidth: true
            title: "Keep dictations"
            detail: "Older dictations and their recordings are removed. Statistics and what Tarvik learned from them stay."
            TVComboBox {
                id: dictationPicker
                objectName: "dictationRetentionPicker"
                model: section.viewModel.dictationChoices
                textRole: "title"
                dividerRole: "isDivider"
                fitsWidestEntry: true
                currentIndex: section.viewModel.dictationIndex
                Accessible.name: "Keep dictations"
                onActivated: index => {
                    section.viewModel.chooseDictations(index);
                    // The choice in force shows until a removal is confirmed.
                    currentIndex = Qt.binding(() => section.viewModel.dictationIndex);
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.colors.borderSubtle
        }
        HistoryRetentionRow {
            Layout.fillWidth: true
            title: "Keep recordings"
            detail: "The audio of each dictation, for playing it back. It takes far more space than the text."
            TVComboBox {
                objectName: "recordingRetentionPicker"
                model: section.viewModel.recordingChoices
                textRole: "title"
                fitsWidestEntry: true
                currentIndex: section.viewModel.recordingIndex
                Accessible.name: "Keep recordings"
                onActivated: index => {
                    section.viewModel.chooseRecordings(index);
                    currentIndex = Qt.binding(() => section.viewModel.recordingIndex);
                }
            }
        }
    }
    ConfirmationAlert {
        objectName: "retentionConfirmation"
        shown: section.viewModel.isConfirming
        title: section.viewModel.confirmationTitle
        message: section.viewModel.confirmationMessage
        actionText: "Remove"
        onConfirmed: section.viewModel.confirm()
        onCancelled: section.viewModel.cancel()
    }
}
