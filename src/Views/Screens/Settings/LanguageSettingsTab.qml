import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tarvik

// The Speech & microphone tab: the language dictation expects, the languages the dictation key
// switches between, and the microphone Tarvik records from.
SettingsTabContent {
    id: tab

    required property LanguageSettingsTabModel viewModel

    SettingsSection {
        objectName: "languageSection"
        SettingsSectionHeader {
            icon: "globe"
            title: "Dictation language"
            subtitle: "The language you speak, and others to switch between"
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 16
            SettingsMenuRow {
                title: "Active language"
                TVComboBox {
                    objectName: "activeLanguageMenu"
                    model: tab.viewModel.activeChoices
                    textRole: "name"
                    displayText: tab.viewModel.activeLanguageName
                    currentIndex: -1
                    fitsWidestEntry: true
                    Accessible.name: "Active language"
                    onActivated: index => {
                        tab.viewModel.selectActiveLanguage(tab.viewModel.activeChoices[index].code);
                        currentIndex = -1;
                    }
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 8
                SettingsMenuRow {
                    title: "Languages to switch between"
                    TVComboBox {
                        objectName: "selectionMenu"
                        model: tab.viewModel.selectionChoices
                        textRole: "name"
                        checkedRole: "isOn"
                        dividerRole: "isDivider"
                        displayText: tab.viewModel.selectionLabel
                        currentIndex: -1
                        implicitContentWidthPolicy: T.ComboBox.WidestText
                        Accessible.name: "Languages to switch between"
                        onActivated: index => {
                            tab.viewModel.toggleLanguageSelection(tab.viewModel.selectionChoices[index].code);
                            currentIndex = -1;
                        }
                    }
                }
                Text {
                    objectName: "selectedNames"
                    Layout.fillWidth: true
                    text: tab.viewModel.selectedNames
                    textFormat: Text.PlainText
                    font: Theme.typography.captionSmall
                    color: Theme.colors.textSecondary
                    wrapMode: Text.Wrap
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    objectName: "switchingSentence"
                    Layout.fillWidth: true
                    text: tab.viewModel.switchingSentence
                    textFormat: Text.PlainText
                    font: Theme.typography.captionSmall
                    color: Theme.colors.textMuted
                    wrapMode: Text.Wrap
                }
                Text {
                    Layout.fillWidth: true
                    text: "This tells speech recognition what to expect. It never translates what you say. For languages other than English, use a multilingual model; models ending in .en understand only English."
                    textFormat: Text.PlainText
                    font: Theme.typography.captionSmall
                    color: Theme.colors.textMuted
                    wrapMode: Text.Wrap
                }
            }
        }
    }

    SettingsSection {
        objectName: "microphoneSection"
        SettingsSectionHeader {
            icon: "mic"
            title: "Microphone"
            subtitle: "The device Tarvik listens to when you dictate"
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 12
            Repeater {
                model: tab.viewModel.devices
                delegate: DeviceRow {
                    required property var modelData

                    Layout.fillWidth: true
                    name: modelData.name
                    isSelected: modelData.isSelected
                    onClicked: tab.viewModel.selectDevice(modelData.id)
                }
            }
            Text {
                objectName: "noDevices"
                Layout.fillWidth: true
                Layout.topMargin: 20
                Layout.bottomMargin: 20
                visible: tab.viewModel.devices.length === 0
                text: "No input devices found"
                textFormat: Text.PlainText
                font: Theme.typography.bodyMedium
                color: Theme.colors.textMuted
            }
        }
        TVButtonSecondary {
            objectName: "refreshDevices"
            Layout.fillWidth: true
            Layout.topMargin: 8
            text: "Refresh Devices"
            symbol: "arrow.clockwise"
            font: Theme.typography.labelMedium
            verticalPadding: 8
            onClicked: tab.viewModel.refreshDevices()
        }
    }
}
