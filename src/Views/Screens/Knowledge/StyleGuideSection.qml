import QtQuick
import QtQuick.Layouts
import Tarvik

// The Style tab's card on style guides: why there are none without a rewriting model or with
// rewriting off, and otherwise the switch that lets a model write them, the model, whether text
// near the cursor goes along, the run in progress or when runs happen, and "Learn now".
SettingsSection {
    id: section

    required property KnowledgeStyleTabModel viewModel

    SettingsSectionHeader {
        icon: "text.book.closed"
        title: "Style guides"
        subtitle: "Tone, greetings, and structure for each kind of field"
    }

    // Without a rewriting model, or with rewriting off, one sentence and the way to fix it.
    RowLayout {
        objectName: "styleGuideNeeds"
        Layout.fillWidth: true
        visible: section.viewModel.styleGuideState !== "controls"
        spacing: 12
        Text {
            objectName: "styleGuideNeedsText"
            Layout.fillWidth: true
            text: section.viewModel.styleGuideState === "needsModel"
                  ? "Style guides need a rewriting model. Corrections and spellings are learned without one."
                  : "Style guides change only rewritten text, so they need rewriting on. Corrections and spellings are learned anyway."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.typography.bodySmall
            color: Theme.colors.textSecondary
        }
        TVButtonSecondary {
            objectName: "styleGuideNeedsAction"
            text: section.viewModel.styleGuideState === "needsModel" ? "Choose a model" : "Open Rewriting"
            onClicked: section.viewModel.styleGuideState === "needsModel" ? section.viewModel.chooseModel()
                                                                           : section.viewModel.openRewriting()
        }
    }

    ColumnLayout {
        objectName: "styleGuideControls"
        Layout.fillWidth: true
        visible: section.viewModel.styleGuideState === "controls"
        spacing: 14

        SettingsSwitchRow {
            objectName: "modelSwitchRow"
            title: "Write style guides with a model"
            detail: "Learns how you write in different situations, such as a formal email or a quick chat, and gives rewriting and suggestions a short guide for each."
            isOn: section.viewModel.usesModel
            onToggled: on => section.viewModel.usesModel = on
        }

        RowLayout {
            objectName: "learningModelRow"
            Layout.fillWidth: true
            visible: section.viewModel.usesModel
            spacing: 12
            Text {
                text: "Model"
                textFormat: Text.PlainText
                font: Theme.typography.bodySmall
                color: Theme.colors.textSecondary
            }
            Text {
                objectName: "learningModelSummary"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignRight
                text: section.viewModel.learningModelSummary
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                font: Theme.typography.bodySmall
                color: Theme.colors.textPrimary
            }
            TVButtonGhost {
                objectName: "changeLearningModel"
                text: "Change"
                Accessible.name: "Change learning model"
                onClicked: section.viewModel.changeLearningModel()
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            visible: section.viewModel.usesModel
            color: Theme.colors.borderSubtle
        }
        SettingsSwitchRow {
            objectName: "contextRow"
            visible: section.viewModel.usesModel
            title: "Learn from text near the cursor"
            detail: section.viewModel.contextDescription
            isOn: section.viewModel.contextEnabled
            switchEnabled: section.viewModel.contextAvailable
            onToggled: on => section.viewModel.setContextEnabled(on)

            TVButtonGhost {
                objectName: "openPrivacySettings"
                Layout.alignment: Qt.AlignTop
                visible: !section.viewModel.contextAvailable
                text: "Privacy settings"
                onClicked: section.viewModel.openPrivacySettings()
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            visible: section.viewModel.usesModel
            color: Theme.colors.borderSubtle
        }
        RowLayout {
            objectName: "runRow"
            Layout.fillWidth: true
            visible: section.viewModel.usesModel
            spacing: 10
            Spinner {
                objectName: "runSpinner"
                visible: section.viewModel.showsRunProgress
                size: 12
                lineWidth: 1.5
                tint: Theme.colors.textSecondary
            }
            Text {
                objectName: "runLine"
                Layout.fillWidth: true
                text: section.viewModel.runLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.typography.captionSmall
                color: section.viewModel.runLineIsNews ? Theme.colors.textSecondary : Theme.colors.textMuted
            }
            TVButtonSecondary {
                objectName: "learnNow"
                text: "Learn now"
                enabled: section.viewModel.learnNowEnabled
                opacity: enabled ? 1 : 0.5
                onClicked: section.viewModel.learnNow()
            }
        }

        Text {
            objectName: "cloudNote"
            Layout.fillWidth: true
            visible: text !== ""
            text: section.viewModel.cloudNote
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.typography.captionSmall
            color: Theme.colors.textMuted
        }
    }
}
