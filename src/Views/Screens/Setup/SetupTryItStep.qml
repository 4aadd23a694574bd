import QtQuick
import Tarvik

// The try-it step: a box to dictate into with the chosen key, whether a dictation has happened
// since the step appeared or why none can yet, and what the key does. The box has the focus
// from the start, so the dictation lands there; Return in it asks for the guide's primary action
// (returnPressed), since a focused text area keeps Return from the guide's shortcut.
SetupPage {
    id: page

    required property SetupTryItStepModel viewModel

    signal returnPressed()

    title: "Try it here"
    subtitle: page.viewModel.subtitle

    Component.onCompleted: practice.forceActiveFocus()

    Rectangle {
        width: parent.width
        height: 140
        radius: 12
        color: Theme.colors.bgCard
        border.width: 1
        border.color: practice.activeFocus ? Theme.colors.borderActive : Theme.colors.borderSubtle
        clip: true

        TVTextArea {
            id: practice
            objectName: "practiceBox"
            anchors.fill: parent
            padding: 12
            font: Theme.typography.bodyLarge
            background: null
            Accessible.name: "Practice field"
            Keys.onReturnPressed: event => {
                if (event.modifiers === Qt.NoModifier) {
                    page.returnPressed();
                } else {
                    event.accepted = false;
                }
            }
            Keys.onEnterPressed: page.returnPressed()
        }
    }
    Item {
        width: 1
        height: 12
    }
    SetupNote {
        objectName: "tryItStatus"
        width: parent.width
        text: page.viewModel.status
        icon: page.viewModel.statusIcon
    }
    Item {
        width: 1
        height: 28
    }
    DictationKeyReference {
        objectName: "tryItReference"
        width: parent.width
        sections: page.viewModel.reference
    }
}
