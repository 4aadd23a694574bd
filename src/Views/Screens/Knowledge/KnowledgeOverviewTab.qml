import QtQuick
import QtQuick.Templates as T
import Tarvik

// The Knowledge page's Overview tab: what was learned, in cards that open the other tabs; where
// Tarvik learns; how knowledge learning is doing, worded again every minute; the weekly fixes
// after pasting; the backup of the knowledge; and the reset of what was learned from edits.
Item {
    id: tab

    required property KnowledgeOverviewTabModel viewModel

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
            objectName: "overviewColumn"
            x: 24
            width: scroll.width - 48
            spacing: 20

            Text {
                width: parent.width
                text: "What Tarvik has learned about how you write and what you think. Each item shows its evidence, and you can remove any of it."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.typography.bodySmall
                color: Theme.colors.textSecondary
            }

            Row {
                objectName: "summaryCards"
                width: parent.width
                spacing: 12
                Repeater {
                    model: tab.viewModel.cards
                    KnowledgeCountCard {
                        required property var modelData
                        objectName: "card-" + modelData.tab
                        width: (column.width - 24) / 3
                        summary: modelData
                        onOpen: tab.viewModel.openTab(modelData.tab)
                    }
                }
            }

            KnowledgeSourcesSection {
                viewModel: tab.viewModel
            }

            KnowledgeLearningStatusSection {
                objectName: "learningStatus"
                visible: tab.viewModel.showsStatus
                learningLines: tab.viewModel.learningLines
                checkingLines: tab.viewModel.checkingLines
            }

            LearningTrendSection {
                objectName: "learningTrend"
                width: parent.width
                visible: tab.viewModel.showsTrend
                viewModel: tab.viewModel
            }

            KnowledgeBackupSection {
                objectName: "backupSection"
                viewModel: tab.viewModel.backupSection
            }

            Row {
                objectName: "overviewFooter"
                anchors.right: parent.right
                spacing: 10
                TVButtonGhost {
                    objectName: "useDefault"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: tab.viewModel.offersUseDefault
                    text: "Use default"
                    TVToolTip {
                        visible: useDefaultHover.hovered
                        text: "Let learning from edits follow whether a rewriting model is selected"
                    }
                    onClicked: tab.viewModel.useDefault()
                    HoverHandler {
                        id: useDefaultHover
                    }
                }
                TVButtonSecondary {
                    objectName: "resetLearning"
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: tab.viewModel.canReset
                    text: "Reset what was learned from edits\u2026"
                    onClicked: tab.viewModel.asksToReset = true
                }
            }
        }
    }

    // The status card's dates and minutes move on while the tab stays open.
    Timer {
        interval: 60000
        repeat: true
        running: tab.viewModel.showsStatus
        onTriggered: tab.viewModel.rewordStatus()
    }

    ConsentAlert {
        objectName: "knowledgeConsentAlert"
        shown: tab.viewModel.asksConsent
        title: tab.viewModel.consentTitle
        message: tab.viewModel.consentMessage
        onAllowed: tab.viewModel.allowKnowledge()
        onDeclined: tab.viewModel.declineKnowledge()
    }
    ConfirmationAlert {
        objectName: "resetConfirmation"
        shown: tab.viewModel.asksToReset
        title: "Reset what Tarvik learned from your edits?"
        message: "Corrections, spellings, style guides, and examples are removed, along with the edited versions in History. Notes, dictionary rules, and instructions stay."
        actionText: "Reset"
        onConfirmed: tab.viewModel.reset()
        onCancelled: tab.viewModel.asksToReset = false
    }
}
