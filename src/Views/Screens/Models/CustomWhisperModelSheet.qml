import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik

// The sheet that adds a Whisper model of the user's own: a name, the repository, the model's
// folder in it and the expected download, with the catalogue's sentence when it refuses them.
// closed() tells whoever opened it that it is gone, after Cancel, Escape or an addition.
Popup {
    id: popup

    required property CustomWhisperModelSheetModel sheet

    objectName: "customModelSheet"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 460
    padding: 28
    modal: true
    // Escape reaches only a popup that has the focus.
    focus: true
    closePolicy: Popup.CloseOnEscape
    Component.onCompleted: open()

    background: Rectangle {
        radius: 12
        color: Theme.colors.bgApp
        border.color: Theme.colors.border
    }
    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.35)
    }

    component LabeledField: ColumnLayout {
        id: labeled
        required property string label
        property alias field: input
        Layout.fillWidth: true
        spacing: 5
        Text {
            text: labeled.label
            textFormat: Text.PlainText
            font: Theme.typography.uiMedium(12)
            color: Theme.colors.textSecondary
        }
        TVTextField {
            id: input
            Layout.fillWidth: true
            Accessible.name: labeled.label
        }
    }

    contentItem: ColumnLayout {
        spacing: 20

        Text {
            Layout.fillWidth: true
            text: "Add a Whisper model"
            textFormat: Text.PlainText
            font: Theme.typography.sectionTitle
            color: Theme.colors.textPrimary
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            Layout.fillWidth: true
            text: "Tarvik fetches a ggml Whisper model from a public Hugging Face model repository: the file named after the model folder, with .bin added."
            textFormat: Text.PlainText
            font: Theme.typography.ui(13)
            color: Theme.colors.textSecondary
            wrapMode: Text.Wrap
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 12
            LabeledField {
                label: "Name"
                field.objectName: "nameField"
                field.placeholderText: "My Norwegian model"
                field.text: popup.sheet.name
                field.onTextEdited: popup.sheet.name = field.text
            }
            LabeledField {
                label: "Repository"
                field.objectName: "repositoryField"
                field.placeholderText: "owner/repository"
                field.text: popup.sheet.repository
                field.onTextEdited: popup.sheet.repository = field.text
            }
            LabeledField {
                label: "Model folder"
                field.objectName: "modelFolderField"
                field.placeholderText: "my-whisper-model"
                field.text: popup.sheet.modelFolder
                field.onTextEdited: popup.sheet.modelFolder = field.text
            }
            LabeledField {
                label: "Expected download (MB)"
                field.objectName: "expectedSizeField"
                field.placeholderText: "500"
                // Set, not bound, so that the locale's formatting does not move the caret mid-number.
                Component.onCompleted: field.text = popup.sheet.expectedSizeText
                field.onTextEdited: popup.sheet.expectedSizeText = field.text
                field.onEditingFinished: field.text = popup.sheet.expectedSizeText
            }
        }
        Text {
            objectName: "sheetError"
            Layout.fillWidth: true
            visible: popup.sheet.errorMessage !== ""
            text: popup.sheet.errorMessage
            textFormat: Text.PlainText
            font: Theme.typography.ui(12)
            color: Theme.colors.accentError
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Item {
                Layout.fillWidth: true
            }
            TVButtonGhost {
                objectName: "sheetCancel"
                text: "Cancel"
                onClicked: popup.close()
            }
            ActionButton {
                objectName: "sheetAdd"
                title: "Add model"
                icon: "plus"
                style: ActionButton.Primary
                enabled: popup.sheet.canAdd
                onClicked: popup.sheet.add()
            }
        }
    }
}
