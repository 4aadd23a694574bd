import QtQuick
import QtQuick.Layouts
import Tarvik

// "Backup": the repository address, the switch that asks before anything is sent, what the backup
// is doing, "Restore from backup…" and "Back up now", and the two questions they open. The switch
// shows the recorded state again after every click, so a click that only asks leaves it off.
SettingsSection {
    id: section

    required property KnowledgeBackupSectionModel viewModel

    SettingsSectionHeader {
        icon: "externaldrive.badge.checkmark"
        title: "Backup"
        subtitle: "A copy in a Git repository you own"
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 16
            KnowledgeSourceLabel {
                objectName: "backupDescription"
                title: "Back up to a Git repository"
                detail: section.viewModel.description
            }
            TVSwitch {
                objectName: "backupSwitch"
                Layout.alignment: Qt.AlignTop
                enabled: section.viewModel.canSwitch
                checked: section.viewModel.isOn
                Accessible.name: "Back up to a Git repository"
                onToggled: {
                    section.viewModel.isOn = checked;
                    checked = Qt.binding(() => section.viewModel.isOn);
                }
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            TVTextField {
                objectName: "backupAddress"
                Layout.fillWidth: true
                font: Theme.typography.mono
                placeholderText: section.viewModel.placeholder
                text: section.viewModel.address
                Accessible.name: "Repository address"
                onTextEdited: section.viewModel.address = text
                onActiveFocusChanged: section.viewModel.editingAddress = activeFocus
                onAccepted: section.viewModel.saveAddress()
            }
            Text {
                objectName: "backupAddressHint"
                Layout.fillWidth: true
                text: section.viewModel.addressHint
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.typography.captionSmall
                color: section.viewModel.addressHasProblem ? Theme.colors.textSecondary : Theme.colors.textMuted
            }
        }
        RowLayout {
            objectName: "backupStatus"
            Layout.fillWidth: true
            visible: section.viewModel.status !== ""
            spacing: 8
            Spinner {
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 2
                visible: section.viewModel.status === "working"
                size: 12
                lineWidth: 1.5
                tint: Theme.colors.textSecondary
            }
            SymbolIcon {
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 2
                visible: section.viewModel.status === "error" || section.viewModel.status === "backedUp"
                size: 12
                symbol: section.viewModel.status === "error" ? "exclamationmark.triangle" : "checkmark.circle"
                color: statusText.color
            }
            Text {
                id: statusText
                objectName: "backupStatusText"
                Layout.fillWidth: true
                text: section.viewModel.statusText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.typography.bodySmall
                color: section.viewModel.status === "error" ? Theme.colors.accentError : Theme.colors.textSecondary
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Item {
                Layout.fillWidth: true
            }
            TVButtonSecondary {
                objectName: "restoreBackup"
                enabled: section.viewModel.canRestore
                text: "Restore from backup\u2026"
                onClicked: section.viewModel.lookForBackup()
            }
            TVButtonSecondary {
                objectName: "backUpNow"
                enabled: section.viewModel.canBackUpNow
                text: "Back up now"
                onClicked: section.viewModel.backUpNow()
            }
        }
    }

    // "Backed up 5 minutes ago." moves on with the clock.
    Timer {
        interval: 60000
        repeat: true
        running: section.viewModel.status === "backedUp"
        onTriggered: section.viewModel.timePassed()
    }

    ConsentAlert {
        objectName: "backupConsentAlert"
        shown: section.viewModel.asksConsent
        title: section.viewModel.consentTitle
        message: section.viewModel.consentMessage
        allowText: "Back up"
        onAllowed: section.viewModel.allowBackup()
        onDeclined: section.viewModel.declineBackup()
    }
    ConfirmationAlert {
        objectName: "restoreConfirmation"
        shown: section.viewModel.asksToRestore
        title: section.viewModel.restoreTitle
        message: section.viewModel.restoreMessage
        actionText: "Restore"
        onConfirmed: section.viewModel.restore()
        onCancelled: section.viewModel.dismissRestore()
    }
}
