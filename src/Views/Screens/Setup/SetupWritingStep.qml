import QtQuick
import Tarvik

// The writing step: how much Tarvik helps beyond dictation, as three cards naming the user's
// dictation key. A choice is stored at once; the mark follows the guide.
SetupPage {
    id: page

    required property SetupWritingStepModel viewModel

    title: "How should Tarvik help you write?"
    subtitle: "Dictation is always there. Choose how much more you want in the apps you write in."

    Column {
        width: parent.width
        spacing: 10

        Repeater {
            model: page.viewModel.options
            SetupOption {
                required property var modelData
                required property int index
                objectName: "writingOption" + index
                width: parent.width
                title: modelData.title
                detail: modelData.detail
                badge: modelData.badge
                isSelected: modelData.isSelected
                onClicked: page.viewModel.choose(index)
            }
        }
    }
    Item {
        width: 1
        height: 16
    }
    SetupNote {
        objectName: "writingNote"
        width: parent.width
        text: "You can change this later on the Writing page. The dictation key is under Settings, Shortcuts."
    }
}
