import QtQuick
import QtQuick.Templates as T
import Tarvik

// The speech tab of the Models page: the current model, the recommendation for this computer and
// the catalogue by engine family, in one column at most 940 wide at the leading edge, with the
// question before models are deleted and the sheet that adds a model of the user's own.
Flickable {
    id: tab

    required property SpeechModelsTabModel viewModel

    clip: true
    contentWidth: width
    contentHeight: column.implicitHeight + 40
    boundsBehavior: Flickable.StopAtBounds
    T.ScrollBar.vertical: TVScrollBar {
        policy: T.ScrollBar.AlwaysOn
    }

    Component.onCompleted: tab.viewModel.appeared()

    Column {
        id: column
        x: 24
        width: Math.min(tab.width - 48, 940)
        spacing: 26

        SpeechCurrentModelStrip {
            width: column.width
            viewModel: tab.viewModel
        }
        SpeechModelHero {
            width: column.width
            viewModel: tab.viewModel
        }
        Column {
            width: column.width
            spacing: 26
            Repeater {
                model: tab.viewModel.groups
                SpeechModelGroupSection {
                    required property var modelData
                    width: column.width
                    group: modelData
                    onAddRequested: tab.viewModel.showCustomModelSheet()
                }
            }
        }
    }

    ConfirmationAlert {
        objectName: "speechRemovalAlert"
        shown: tab.viewModel.isRemovalPending
        title: tab.viewModel.removalTitle
        message: tab.viewModel.removalMessage
        actionText: "Remove"
        onConfirmed: tab.viewModel.confirmRemoval()
        onCancelled: tab.viewModel.cancelRemoval()
    }
    Loader {
        active: tab.viewModel.customModelSheet !== null
        sourceComponent: CustomWhisperModelSheet {
            sheet: tab.viewModel.customModelSheet
            onClosed: tab.viewModel.closeCustomModelSheet()
        }
    }
}
