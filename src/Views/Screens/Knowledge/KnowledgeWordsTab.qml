import QtQuick
import QtQuick.Templates as T
import Tarvik

// The Knowledge page's Words tab: the learning-off notice while learning from edits is off, the
// learned corrections and spellings (or the empty state), the group of words no longer used, and
// a pointer to the Dictionary for rules the user writes.
Item {
    id: tab

    required property KnowledgeWordsTabModel viewModel

    Flickable {
        id: scroll
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight + 24
        boundsBehavior: Flickable.StopAtBounds
        T.ScrollBar.vertical: TVScrollBar {
            policy: T.ScrollBar.AlwaysOn
        }

        Column {
            id: column
            objectName: "wordsColumn"
            x: 24
            width: scroll.width - 48
            spacing: 20

            LearningOffNotice {
                objectName: "learningOffNotice"
                width: parent.width
                visible: tab.viewModel.showsLearningOffNotice
                onTurnOn: tab.viewModel.turnOnLearning()
            }
            KnowledgeEmptyState {
                objectName: "wordsEmptyState"
                width: parent.width
                visible: tab.viewModel.isEmpty
                title: "No words learned yet"
                detail: "Dictate as usual and fix what Tarvik got wrong in the app. Words you correct and names you use show up here."
            }

            KnowledgeSectionTitle {
                objectName: "correctionsTitle"
                width: parent.width
                visible: tab.viewModel.corrections.length > 0
                title: "Corrections"
                detail: "Words Tarvik heard one way and you wrote another. Those in use are fixed before pasting."
            }
            Repeater {
                model: tab.viewModel.corrections
                LearnedItemRow {
                    required property var modelData
                    width: column.width
                    item: modelData
                    onMakeRule: tab.viewModel.makeRule(modelData.id)
                    onRemove: tab.viewModel.remove(modelData.id)
                }
            }

            KnowledgeSectionTitle {
                objectName: "spellingsTitle"
                width: parent.width
                visible: tab.viewModel.spellings.length > 0
                title: "Spellings"
                detail: "Names and terms you use. Speech recognition expects them where it can, and rewriting keeps them as written."
            }
            Repeater {
                model: tab.viewModel.spellings
                LearnedItemRow {
                    required property var modelData
                    width: column.width
                    item: modelData
                    onRemove: tab.viewModel.remove(modelData.id)
                }
            }

            Column {
                objectName: "retiredGroup"
                width: parent.width
                visible: tab.viewModel.retired.length > 0

                Item {
                    objectName: "retiredToggle"
                    width: toggleLabel.implicitWidth
                    height: toggleLabel.implicitHeight
                    Accessible.role: Accessible.Button
                    Accessible.name: tab.viewModel.retiredTitle
                    Accessible.onPressAction: tab.viewModel.showRetired = !tab.viewModel.showRetired

                    Row {
                        id: toggleLabel
                        spacing: 8
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            symbol: "chevron.down"
                            size: 11
                            rotation: tab.viewModel.showRetired ? 0 : -90
                            color: Theme.colors.textMuted
                        }
                        Text {
                            objectName: "retiredTitle"
                            anchors.verticalCenter: parent.verticalCenter
                            text: tab.viewModel.retiredTitle
                            textFormat: Text.PlainText
                            font: Theme.typography.labelLarge
                            color: Theme.colors.textPrimary
                        }
                    }
                    TapHandler {
                        onTapped: tab.viewModel.showRetired = !tab.viewModel.showRetired
                    }
                }
                Column {
                    objectName: "retiredRows"
                    width: parent.width
                    visible: tab.viewModel.showRetired
                    topPadding: 10
                    spacing: 10
                    Repeater {
                        model: tab.viewModel.retired
                        LearnedItemRow {
                            required property var modelData
                            width: column.width
                            item: modelData
                            onForget: tab.viewModel.forget(modelData.id)
                        }
                    }
                }
            }

            Item {
                objectName: "wordsFooter"
                width: parent.width
                implicitHeight: Math.max(footerText.implicitHeight, openDictionary.implicitHeight)

                Text {
                    id: footerText
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - openDictionary.width - 12
                    text: "Rules you write yourself are in Dictionary."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.typography.captionSmall
                    color: Theme.colors.textMuted
                }
                TVButtonGhost {
                    id: openDictionary
                    objectName: "openDictionary"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Open Dictionary"
                    onClicked: tab.viewModel.openDictionary()
                }
            }
        }
    }
}
