import QtQuick
import QtQuick.Layouts
import Tarvik

// Text on screen: whether Tarvik may read the front window from a picture, the separate consent
// to drafts from it (asked first), and a hint while the screen cannot be captured.
SettingsSection {
    id: section

    required property PrivacySettingsTabModel viewModel

    SettingsSectionHeader {
        icon: "text.viewfinder"
        title: "Text on screen"
        subtitle: "For apps that show little of their text to Accessibility"
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 12

        SettingsSwitchRow {
            objectName: "screenTextRow"
            title: "Read text on screen"
            detail: "When an app shares little text around the field you write in, Tarvik reads the window in front from a picture, on this computer, and keeps neither the picture nor the text. Excluded apps, password managers, and password fields are never read."
            isOn: section.viewModel.readsScreenText
            onToggled: on => section.viewModel.readsScreenText = on
        }
        ColumnLayout {
            objectName: "draftsColumn"
            Layout.fillWidth: true
            visible: section.viewModel.readsScreenText
            spacing: 6
            Text {
                Layout.fillWidth: true
                text: "In an editor that hides its text, you can also ask for a draft from what is on screen. Suggestions as you type, rewriting a selection, and learning still need a field Tarvik can read."
                textFormat: Text.PlainText
                font: Theme.typography.captionSmall
                color: Theme.colors.textMuted
                wrapMode: Text.Wrap
            }
            TVButtonSecondary {
                objectName: "allowDrafts"
                visible: !section.viewModel.hasDraftsConsent
                text: "Allow drafts from text on screen…"
                onClicked: section.viewModel.askForDrafts()
            }
        }
        Text {
            objectName: "captureHint"
            Layout.fillWidth: true
            visible: section.viewModel.readsScreenText && !section.viewModel.screenTextPermitted
            text: "This desktop session does not let Tarvik capture the screen, so nothing is read from it."
            textFormat: Text.PlainText
            font: Theme.typography.bodySmall
            color: Theme.colors.textSecondary
            wrapMode: Text.Wrap
        }
    }
}
