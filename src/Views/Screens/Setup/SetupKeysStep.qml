import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tarvik

// The keys step: the dictation key and how it works, each stored only when the user picks it,
// and what every press of the key will then do.
SetupPage {
    id: page

    required property SetupKeysStepModel viewModel

    title: "One key does most of the work"
    subtitle: "Choose the key you dictate with. Below is what each press does. You can find this list again in Settings, Shortcuts."

    Rectangle {
        objectName: "keyChoiceCard"
        width: parent.width
        implicitHeight: choices.implicitHeight
        color: Theme.colors.bgCard
        radius: 12
        border.width: 1
        border.color: Theme.colors.borderSubtle

        Column {
            id: choices
            width: parent.width

            SetupKeyChoiceRow {
                width: parent.width
                title: "Dictation key"
                sentence: "A key you rarely hold on its own. Pressed with another key, as for @, it types as usual."
                TVComboBox {
                    objectName: "hotkeyPicker"
                    model: page.viewModel.hotkeyNames
                    currentIndex: page.viewModel.hotkeyIndex
                    Accessible.name: "Dictation key"
                    onActivated: index => {
                        page.viewModel.chooseHotkey(index);
                        // Fn leaves the menu once another key is chosen, which moves the places.
                        currentIndex = Qt.binding(() => page.viewModel.hotkeyIndex);
                    }
                }
            }
            Rectangle {
                x: 16
                width: parent.width - 32
                height: 1
                color: Theme.colors.borderSubtle
            }
            SetupKeyChoiceRow {
                width: parent.width
                title: "How the key works"
                sentence: page.viewModel.modeSentence
                TVComboBox {
                    objectName: "modePicker"
                    model: ["Hold", "Press to start and stop"]
                    currentIndex: page.viewModel.recordingMode
                    implicitContentWidthPolicy: T.ComboBox.WidestText
                    Accessible.name: "How the key works"
                    onActivated: index => page.viewModel.chooseRecordingMode(index)
                }
            }
        }
    }
    Item {
        width: 1
        height: page.viewModel.showsFnAdvice ? 12 : 24
    }
    Column {
        width: parent.width
        visible: page.viewModel.showsFnAdvice
        GlobeKeyAdvice {
            objectName: "fnAdvice"
            width: parent.width
        }
        Item {
            width: 1
            height: 24
        }
    }
    DictationKeyReference {
        objectName: "keyReference"
        width: parent.width
        sections: page.viewModel.reference
    }
    Column {
        width: parent.width
        visible: page.viewModel.showsWritingHelpNote
        Item {
            width: 1
            height: 16
        }
        SetupNote {
            objectName: "writingHelpNote"
            width: parent.width
            text: "When you set up writing help, this list adds the keys for drafts."
        }
    }
    Column {
        width: parent.width
        visible: page.viewModel.showsLanguageNote
        Item {
            width: 1
            height: 16
        }
        SetupNote {
            objectName: "languageNote"
            width: parent.width
            text: "Two taps switch language only while you hold the key. With press to start and stop, choose the language on the recorder or in Settings, Speech & microphone."
        }
    }
}
