import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tarvik

// The Shortcuts tab: the dictation key and how it works, the advice for fn, and what each press
// of the key does with the languages and the writing help chosen now.
SettingsTabContent {
    id: tab

    required property ShortcutsSettingsTabModel viewModel

    SettingsSection {
        objectName: "dictationSection"
        SettingsSectionHeader {
            icon: "mic"
            title: "Dictation"
            subtitle: "The key you use to dictate"
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 16
            SettingsMenuRow {
                title: "Dictation key"
                TVComboBox {
                    objectName: "hotkeyMenu"
                    model: tab.viewModel.hotkeyNames
                    currentIndex: tab.viewModel.hotkeyIndex
                    fitsWidestEntry: true
                    Accessible.name: "Dictation key"
                    onActivated: index => {
                        tab.viewModel.chooseHotkey(index);
                        currentIndex = Qt.binding(() => tab.viewModel.hotkeyIndex);
                    }
                }
            }
            SettingsMenuRow {
                objectName: "modeRow"
                title: "How the key works"
                detail: tab.viewModel.modeSentence
                TVComboBox {
                    objectName: "modeMenu"
                    model: ["Hold", "Press to start and stop"]
                    currentIndex: tab.viewModel.recordingMode
                    implicitContentWidthPolicy: T.ComboBox.WidestText
                    Accessible.name: "How the key works"
                    onActivated: index => {
                        tab.viewModel.chooseRecordingMode(index);
                        currentIndex = Qt.binding(() => tab.viewModel.recordingMode);
                    }
                }
            }
        }
    }

    GlobeKeyAdvice {
        objectName: "fnAdvice"
        Layout.fillWidth: true
        visible: tab.viewModel.showsFnAdvice
    }

    SettingsSection {
        objectName: "referenceSection"
        SettingsSectionHeader {
            icon: "keyboard"
            title: "What each key does"
            subtitle: "With the key, languages, and help with writing you chose"
        }
        DictationKeyReference {
            objectName: "keyReference"
            Layout.fillWidth: true
            sections: tab.viewModel.reference
        }
    }
}
